# Review pages ${QUINTARO_ASSET_DIR}/contact-theme-N.png, one per theme: the scene drawn from
# assets/scenes.tsv over the theme's background on a 1280x800 window, the board with its
# pieces scattered round it, and the colouring picture. A theme is left out, with a message,
# while any picture its page needs has no rule making it; so this file relies on sorting after
# the picture, puzzle and sheet rules, which claim their outputs as they are read.
set(QUINTARO_SCENE_TABLE ${PROJECT_SOURCE_DIR}/assets/scenes.tsv)
set(QUINTARO_THEME_KEYS farm seabed xmas garden safari spooky space woods dinoland)

function(quintaro_theme_sheet index key rows)
    set(inputs bg_puzzle_${key}_16_10.jpg ${index}.png ${index}-ipad-normal.xml ${index}_dc.png)
    foreach(row IN LISTS rows)
        string(REPLACE "\t" ";" fields "${row}")
        list(GET fields 0 theme)
        list(GET fields 1 picture)
        if(NOT theme EQUAL index)
            continue()
        endif()
        if(picture MATCHES "^(.+)\\.plist:")
            list(APPEND inputs ${CMAKE_MATCH_1}.plist ${CMAKE_MATCH_1}.png)
        else()
            list(APPEND inputs ${picture})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES inputs)
    set(depends)
    set(missing)
    foreach(input ${inputs})
        get_property(owner GLOBAL PROPERTY QUINTARO_OUTPUT_OWNER_${QUINTARO_ASSET_DIR}/${input})
        if(owner)
            list(APPEND depends ${QUINTARO_ASSET_DIR}/${input})
        else()
            list(APPEND missing ${input})
        endif()
    endforeach()
    if(missing)
        list(JOIN missing ", " shown)
        message(STATUS "No review page for theme ${index} (${key}) yet; nothing makes: ${shown}")
        return()
    endif()
    set(page ${QUINTARO_ASSET_DIR}/contact-theme-${index}.png)
    quintaro_claim_output(${page} ${QUINTARO_SCENE_TABLE})
    # The pieces come from the same cutting step as the board, so the board stands for them.
    add_custom_command(OUTPUT ${page}
        COMMAND $<TARGET_FILE:scenesheet> ${page} --theme ${index} --key ${key}
                --table ${QUINTARO_SCENE_TABLE} --assets ${QUINTARO_ASSET_DIR}
        DEPENDS ${depends} ${QUINTARO_SCENE_TABLE} scenesheet
        COMMENT "Drawing the review page of theme ${index} (${key})"
        VERBATIM)
    quintaro_asset_outputs(${page})
endfunction()

set_property(DIRECTORY ${PROJECT_SOURCE_DIR}/assets APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${QUINTARO_SCENE_TABLE})
quintaro_manifest_rows(${QUINTARO_SCENE_TABLE} 9 9 scene_rows)
set(index 0)
foreach(key ${QUINTARO_THEME_KEYS})
    math(EXPR index "${index} + 1")
    quintaro_theme_sheet(${index} ${key} "${scene_rows}")
endforeach()
