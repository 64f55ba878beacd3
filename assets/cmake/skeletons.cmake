# Skeletons: every file named skeletons.tsv below assets/ lists the parts of skeletons, one
# atlas region per row, tab-separated, '#' starting a comment:
#   skeleton  region  source  width  height
# e.g. "balloon.json  body  balloon/body.svg  320  400". width and height are skeleton units,
# the size the JSON's region attachment gives the part. Each part is rendered on its own at
# QUINTARO_SKELETON_DENSITY pixels per unit, then sheetpack packs the skeleton's parts into its
# page (base name + ".png") and text atlas (base name + ".atlas"). The skeleton's JSON lives
# beside its parts as <base>/<base>.json and is copied as it is.
include(${CMAKE_CURRENT_LIST_DIR}/pictures.cmake)

# Pixels per skeleton unit on the pages: the logo and the balloons are drawn up to about 1.5
# units' worth of pixels per unit on the largest screens, so this keeps them sharp there.
set(QUINTARO_SKELETON_DENSITY_NUM 3)
set(QUINTARO_SKELETON_DENSITY_DEN 2)
# Texels of extruded edge around every part, so filtering at an edge never reads a neighbour.
set(QUINTARO_SKELETON_PADDING 2)

function(quintaro_pack_skeleton manifest manifest_dir skeleton region_args region_files)
    get_filename_component(base ${skeleton} NAME_WE)
    set(json_src ${manifest_dir}/${base}/${skeleton})
    if(NOT EXISTS ${json_src})
        message(FATAL_ERROR "${manifest}: skeleton ${skeleton} needs its JSON at ${json_src}")
    endif()
    set(json ${QUINTARO_ASSET_DIR}/${skeleton})
    set(atlas ${QUINTARO_ASSET_DIR}/${base}.atlas)
    set(page ${QUINTARO_ASSET_DIR}/${base}.png)
    foreach(out ${json} ${atlas} ${page})
        quintaro_claim_output(${out} ${manifest})
    endforeach()
    list(LENGTH region_files count)
    add_custom_command(OUTPUT ${atlas} ${page}
        COMMAND $<TARGET_FILE:sheetpack> ${atlas} ${page} ${region_args}
                --padding ${QUINTARO_SKELETON_PADDING}
        DEPENDS ${region_files} sheetpack
        COMMENT "Packing ${base}.atlas (${count} regions)"
        VERBATIM)
    add_custom_command(OUTPUT ${json}
        COMMAND ${CMAKE_COMMAND} -E copy ${json_src} ${json}
        DEPENDS ${json_src}
        COMMENT "Copying ${skeleton}"
        VERBATIM)
    quintaro_asset_outputs(${json} ${atlas})
    quintaro_register_picture(${manifest} ${page})
endfunction()

quintaro_manifests(skeletons.tsv skeleton_manifests)
foreach(manifest ${skeleton_manifests})
    get_filename_component(manifest_dir ${manifest} DIRECTORY)
    quintaro_manifest_rows(${manifest} 5 5 rows)
    set(skeletons)
    foreach(row IN LISTS rows)
        # Blanks around a field are layout, not part of it.
        string(REGEX REPLACE " *\t *" "\t" row "${row}")
        string(REGEX MATCH "^([^\t]+)\t([^\t]+)\t([^\t]+)\t([^\t]+)\t([^\t]+)$" row "${row}")
        set(skeleton ${CMAKE_MATCH_1})
        set(region ${CMAKE_MATCH_2})
        set(source ${CMAKE_MATCH_3})
        set(width ${CMAKE_MATCH_4})
        set(height ${CMAKE_MATCH_5})
        if(NOT skeleton MATCHES "^[^/\\]+\\.json$")
            message(FATAL_ERROR "${manifest}: skeleton '${skeleton}' must be a plain .json file name")
        endif()
        if(NOT region MATCHES "^[A-Za-z0-9_ -]+$")
            message(FATAL_ERROR "${manifest}: bad region name '${region}' in ${skeleton}")
        endif()
        if(NOT width MATCHES "^[1-9][0-9]*$" OR NOT height MATCHES "^[1-9][0-9]*$")
            message(FATAL_ERROR "${manifest}: bad size '${width}' x '${height}' of ${region}")
        endif()
        list(APPEND skeletons ${skeleton})
        math(EXPR pixel_width
            "(${width} * ${QUINTARO_SKELETON_DENSITY_NUM}) / ${QUINTARO_SKELETON_DENSITY_DEN}")
        math(EXPR pixel_height
            "(${height} * ${QUINTARO_SKELETON_DENSITY_NUM}) / ${QUINTARO_SKELETON_DENSITY_DEN}")
        get_filename_component(base ${skeleton} NAME_WE)
        set(part ${QUINTARO_ASSET_WORK_DIR}/skeletons/${base}/${region}.png)
        quintaro_render_svg(${part} ${manifest_dir}/${source} ${pixel_width} ${pixel_height})
        set_property(GLOBAL APPEND PROPERTY QUINTARO_SKELETON_PARTS_${skeleton} ${part})
        set_property(GLOBAL APPEND PROPERTY QUINTARO_SKELETON_ARGS_${skeleton}
            --frame ${region}=${part})
    endforeach()
    list(REMOVE_DUPLICATES skeletons)
    foreach(skeleton ${skeletons})
        get_property(parts GLOBAL PROPERTY QUINTARO_SKELETON_PARTS_${skeleton})
        get_property(args GLOBAL PROPERTY QUINTARO_SKELETON_ARGS_${skeleton})
        quintaro_pack_skeleton(${manifest} ${manifest_dir} ${skeleton} "${args}" "${parts}")
    endforeach()
endforeach()
