# Fonts: every file named fonts.tsv below assets/ lists fonts, one per row, tab-separated, '#'
# starting a comment:
#   output  system font file  Debian package  licence
# The system font file is copied unchanged to ${QUINTARO_ASSET_DIR}/output (names may hold
# spaces: "Trebuchet MS.ttf"), and the licence file, beside the manifest, goes next to it.
# A missing system font stops the configuration with the package to install (scripts/deps.sh
# lists them all).
include(${CMAKE_CURRENT_LIST_DIR}/pictures.cmake)

quintaro_manifests(fonts.tsv font_manifests)
foreach(manifest ${font_manifests})
    get_filename_component(manifest_dir ${manifest} DIRECTORY)
    quintaro_manifest_rows(${manifest} 4 4 rows)
    set(licences)
    foreach(row IN LISTS rows)
        # Font names hold spaces, so only the blanks next to a tab are layout.
        string(REGEX REPLACE " *\t *" "\t" row "${row}")
        string(REGEX MATCH "^([^\t]+)\t([^\t]+)\t([^\t]+)\t([^\t]+)$" row "${row}")
        set(output "${CMAKE_MATCH_1}")
        set(source "${CMAKE_MATCH_2}")
        set(package "${CMAKE_MATCH_3}")
        set(licence "${CMAKE_MATCH_4}")
        if(output MATCHES "[/\\]" OR NOT output MATCHES "\\.(ttf|otf|ttc)$")
            message(FATAL_ERROR "${manifest}: '${output}' must be a plain font file name")
        endif()
        if(NOT EXISTS "${source}")
            message(FATAL_ERROR "Font ${output}: ${source} is missing; install the Debian package "
                "${package} (scripts/deps.sh installs every package the build needs)")
        endif()
        if(NOT EXISTS "${manifest_dir}/${licence}")
            message(FATAL_ERROR "${manifest}: font ${output} names licence ${licence}, which is "
                "not in ${manifest_dir}")
        endif()
        set(out ${QUINTARO_ASSET_DIR}/${output})
        quintaro_claim_output(${out} ${manifest})
        add_custom_command(OUTPUT ${out}
            COMMAND ${CMAKE_COMMAND} -E copy ${source} ${out}
            DEPENDS ${source}
            COMMENT "Copying font ${output}"
            VERBATIM)
        quintaro_asset_outputs(${out})
        list(APPEND licences ${licence})
    endforeach()
    list(REMOVE_DUPLICATES licences)
    foreach(licence ${licences})
        set(out ${QUINTARO_ASSET_DIR}/${licence})
        quintaro_claim_output(${out} ${manifest})
        add_custom_command(OUTPUT ${out}
            COMMAND ${CMAKE_COMMAND} -E copy ${manifest_dir}/${licence} ${out}
            DEPENDS ${manifest_dir}/${licence}
            COMMENT "Copying font licence ${licence}"
            VERBATIM)
        quintaro_asset_outputs(${out})
    endforeach()
endforeach()
