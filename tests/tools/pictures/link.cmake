# The picture tool tests run the real svgrender, sheetpack and contactsheet programs in a
# scratch folder and decode what they write with SDL_image (a reader independent of the tools)
# and the plist with pugixml.
target_compile_definitions(${name} PRIVATE
    SVGRENDER="$<TARGET_FILE:svgrender>"
    SHEETPACK="$<TARGET_FILE:sheetpack>"
    CONTACTSHEET="$<TARGET_FILE:contactsheet>")
add_dependencies(${name} svgrender sheetpack contactsheet)
target_link_libraries(${name} PRIVATE PkgConfig::PUGIXML)
