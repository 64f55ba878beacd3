# Sprite sheets: every file named sheets.tsv below assets/ lists frames, one per row,
# tab-separated, '#' starting a comment:
#   sheet  frame  source  width  height
# e.g. "Granchio_Granchio.plist  anim1_1  crab/anim1_1.svg  220  180". Rows naming the same
# sheet make one sheet, its frames in row order; give every frame of a sheet the same size so
# the animation neither jumps nor changes its tap rectangle. Each frame is rendered on its own
# (so a changed source re-renders one frame), then sheetpack packs the sheet's plist and its
# atlas, the plist's base name + ".png", into ${QUINTARO_ASSET_DIR}.
include(${CMAKE_CURRENT_LIST_DIR}/pictures.cmake)

# Texels of extruded edge around every frame, so filtering never reads a neighbour.
set(QUINTARO_SHEET_PADDING 2)

function(quintaro_pack_sheet manifest sheet frame_args frame_files)
    get_filename_component(base ${sheet} NAME_WE)
    set(plist ${QUINTARO_ASSET_DIR}/${sheet})
    set(atlas ${QUINTARO_ASSET_DIR}/${base}.png)
    quintaro_claim_output(${plist} ${manifest})
    quintaro_claim_output(${atlas} ${manifest})
    list(LENGTH frame_files count)
    add_custom_command(OUTPUT ${plist} ${atlas}
        COMMAND $<TARGET_FILE:sheetpack> ${plist} ${atlas} ${frame_args}
                --padding ${QUINTARO_SHEET_PADDING}
        DEPENDS ${frame_files} sheetpack
        COMMENT "Packing ${sheet} (${count} frames)"
        VERBATIM)
    quintaro_asset_outputs(${plist})
    quintaro_register_picture(${manifest} ${atlas})
endfunction()

quintaro_manifests(sheets.tsv sheet_manifests)
foreach(manifest ${sheet_manifests})
    get_filename_component(manifest_dir ${manifest} DIRECTORY)
    quintaro_manifest_rows(${manifest} 5 5 rows)
    set(sheets)
    foreach(row IN LISTS rows)
        string(REPLACE "\t" ";" fields "${row}")
        set(stripped)
        foreach(index RANGE 4)
            list(GET fields ${index} field)
            string(STRIP "${field}" field)
            list(APPEND stripped "${field}")
        endforeach()
        list(POP_FRONT stripped sheet frame source width height)
        if(NOT sheet MATCHES "^[^/\\]+\\.plist$")
            message(FATAL_ERROR "${manifest}: sheet '${sheet}' must be a plain .plist file name")
        endif()
        if(NOT frame MATCHES "^[^/\\=]+$")
            message(FATAL_ERROR "${manifest}: bad frame name '${frame}' in ${sheet}")
        endif()
        string(MAKE_C_IDENTIFIER "${sheet}" key)
        if(NOT sheet IN_LIST sheets)
            list(APPEND sheets ${sheet})
            set(args_${key})
            set(files_${key})
        endif()
        get_filename_component(base ${sheet} NAME_WE)
        set(frame_file ${QUINTARO_ASSET_WORK_DIR}/sheets/${base}/${frame}.png)
        set(options)
        quintaro_shown_option(${sheet} options)
        quintaro_render_svg(${frame_file} ${manifest_dir}/${source} ${width} ${height} ${options})
        list(APPEND args_${key} --frame ${frame}=${frame_file})
        list(APPEND files_${key} ${frame_file})
    endforeach()
    foreach(sheet ${sheets})
        string(MAKE_C_IDENTIFIER "${sheet}" key)
        quintaro_pack_sheet(${manifest} ${sheet} "${args_${key}}" "${files_${key}}")
    endforeach()
endforeach()
