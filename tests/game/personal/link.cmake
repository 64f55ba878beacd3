target_link_libraries(${name} PRIVATE game jigsaw_cut)
