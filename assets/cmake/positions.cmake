# The main page's button positions file ships as written: copied into the asset folder.
set(menu_positions_src ${PROJECT_SOURCE_DIR}/assets/shared/main/MenuButtonsPos.xml)
set(menu_positions_out ${QUINTARO_ASSET_DIR}/MenuButtonsPos.xml)
add_custom_command(OUTPUT ${menu_positions_out}
    COMMAND ${CMAKE_COMMAND} -E copy ${menu_positions_src} ${menu_positions_out}
    DEPENDS ${menu_positions_src}
    COMMENT "Copying MenuButtonsPos.xml"
    VERBATIM)
quintaro_asset_outputs(${menu_positions_out})
