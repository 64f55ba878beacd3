# The puzzle tool tests run the real jigsaw, outline and svgrender programs on files in a
# scratch folder, write their input pictures with the tools' PNG writer and read the results
# back the way the game does: SDL_image for pictures, pugixml for the layout.
target_compile_definitions(${name} PRIVATE
    JIGSAW_TOOL="$<TARGET_FILE:jigsaw>"
    OUTLINE_TOOL="$<TARGET_FILE:outline>"
    SVGRENDER_TOOL="$<TARGET_FILE:svgrender>"
    PUZZLE_FIXTURE_DIR="${CMAKE_CURRENT_LIST_DIR}/data")
add_dependencies(${name} jigsaw outline svgrender)
target_link_libraries(${name} PRIVATE tools_common PkgConfig::PUGIXML)
