# The review page ${QUINTARO_ASSET_DIR}/contact-sheet.png: every picture in the global
# property QUINTARO_SHARED_PICTURES, as labelled thumbnails. Rules anywhere may append to that
# property, so the page is set up only once all of assets/ has been read.
function(quintaro_contact_sheet)
    get_property(pictures GLOBAL PROPERTY QUINTARO_SHARED_PICTURES)
    if(NOT pictures)
        return()
    endif()
    set(page ${QUINTARO_ASSET_DIR}/contact-sheet.png)
    list(LENGTH pictures count)
    add_custom_command(OUTPUT ${page}
        COMMAND $<TARGET_FILE:contactsheet> ${page} ${pictures}
        DEPENDS ${pictures} contactsheet
        COMMENT "Drawing the contact sheet of ${count} shared pictures"
        VERBATIM)
    # game_assets already exists by now, so the page joins it as a target dependency.
    add_custom_target(contact_sheet DEPENDS ${page})
    add_dependencies(game_assets contact_sheet)
endfunction()

cmake_language(DEFER CALL quintaro_contact_sheet)
