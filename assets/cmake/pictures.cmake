# Pictures rendered from SVG sources by svgrender. Every file named pictures.tsv below assets/
# lists pictures, one per row, tab-separated, '#' starting a comment:
#   output  source  width  height  [options]
# output is the asset's file name in ${QUINTARO_ASSET_DIR} (.png keeps alpha, .jpg is flattened
# on white); source is an SVG path relative to the manifest; options, space-separated, are
# aa=none|gray|best and quality=1..100 (JPEG only).
#
# Other rule files may call quintaro_render_svg(); a file that sorts before this one includes
# it first (include(${CMAKE_CURRENT_LIST_DIR}/pictures.cmake)), the guard makes that safe.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/displaysizes.cmake)

# Intermediate pictures (a sheet's frames, say) that are inputs of other steps, not assets.
set(QUINTARO_ASSET_WORK_DIR ${CMAKE_BINARY_DIR}/asset-work)

# quintaro_render_svg(OUT SRC WIDTH HEIGHT [aa=none|gray|best] [quality=N] [shown=SIZE])
# One build step rendering SRC to exactly WIDTH x HEIGHT pixels (stretched if the aspects
# differ). A relative OUT lands in ${QUINTARO_ASSET_DIR}; a relative SRC is taken from the
# folder of the file that calls this. The output is not registered: pass it to
# quintaro_asset_outputs() if it ships, or list it as a DEPENDS of the step that consumes it.
# shown=SIZE draws the outlines for the picture's height on the screen (svgrender --shown).
function(quintaro_render_svg out src width height)
    if(NOT IS_ABSOLUTE "${out}")
        set(out ${QUINTARO_ASSET_DIR}/${out})
    endif()
    if(NOT IS_ABSOLUTE "${src}")
        set(src ${CMAKE_CURRENT_LIST_DIR}/${src})
    endif()
    if(NOT EXISTS "${src}")
        message(FATAL_ERROR "Picture ${out}: source ${src} does not exist")
    endif()
    if(NOT width MATCHES "^[1-9][0-9]*$" OR NOT height MATCHES "^[1-9][0-9]*$")
        message(FATAL_ERROR "Picture ${out}: bad size '${width}' x '${height}'")
    endif()
    if(NOT out MATCHES "\\.(png|jpg|jpeg)$")
        message(FATAL_ERROR "Picture ${out}: the name must end in .png, .jpg or .jpeg")
    endif()
    set(flags)
    foreach(option ${ARGN})
        if(option MATCHES "^aa=(none|gray|best)$")
            list(APPEND flags --aa ${CMAKE_MATCH_1})
        elseif(option MATCHES "^quality=([1-9][0-9]?|100)$")
            list(APPEND flags --quality ${CMAKE_MATCH_1})
        elseif(option MATCHES "^shown=(.+)$")
            list(APPEND flags --shown ${CMAKE_MATCH_1})
        else()
            message(FATAL_ERROR "Picture ${out}: unknown option '${option}'")
        endif()
    endforeach()
    quintaro_claim_output(${out} "${src}")

    get_filename_component(out_dir ${out} DIRECTORY)
    file(MAKE_DIRECTORY ${out_dir})
    file(RELATIVE_PATH shown ${CMAKE_BINARY_DIR} ${out})
    add_custom_command(OUTPUT ${out}
        COMMAND $<TARGET_FILE:svgrender> ${src} ${out} --size ${width}x${height} ${flags}
        DEPENDS ${src} svgrender
        COMMENT "Rendering ${shown} (${width}x${height})"
        VERBATIM)
endfunction()

# Stops two rules from writing one file, naming both, before the build gets confused by it.
function(quintaro_claim_output out origin)
    get_property(owner GLOBAL PROPERTY QUINTARO_OUTPUT_OWNER_${out})
    if(owner)
        message(FATAL_ERROR "${out} is made twice: from ${owner} and from ${origin}")
    endif()
    set_property(GLOBAL PROPERTY QUINTARO_OUTPUT_OWNER_${out} "${origin}")
endfunction()

# The manifests named `name` below assets/, each one's rows as tab-separated strings with
# comment lines, blank lines and surrounding blanks removed. A row's column count is checked against
# min_columns..max_columns. Editing a manifest re-runs CMake.
function(quintaro_manifests name out_var)
    file(GLOB_RECURSE manifests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/${name})
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR}/assets APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        ${manifests})
    set(${out_var} ${manifests} PARENT_SCOPE)
endfunction()

function(quintaro_manifest_rows manifest min_columns max_columns out_var)
    file(STRINGS ${manifest} lines ENCODING UTF-8)
    set(rows)
    foreach(line IN LISTS lines)
        string(STRIP "${line}" line)
        if(line STREQUAL "" OR line MATCHES "^#")
            continue()
        endif()
        string(REPLACE "\t" ";" fields "${line}")
        list(LENGTH fields count)
        if(count LESS min_columns OR count GREATER max_columns)
            message(FATAL_ERROR "${manifest}: expected ${min_columns} to ${max_columns} "
                "tab-separated columns, got ${count} in: ${line}")
        endif()
        list(APPEND rows "${line}")
    endforeach()
    set(${out_var} "${rows}" PARENT_SCOPE)
endfunction()

# Appends shown=SIZE to the list options_var when the scene layout sizes `name` (a picture or
# a sheet) by the window.
function(quintaro_shown_option name options_var)
    string(MAKE_C_IDENTIFIER "${name}" key)
    get_property(shown GLOBAL PROPERTY QUINTARO_SHOWN_${key})
    if(shown)
        set(${options_var} ${${options_var}} shown=${shown} PARENT_SCOPE)
    endif()
endfunction()

# Shared pictures (from manifests outside assets/themes/) also go on the contact sheet.
function(quintaro_register_picture manifest out)
    quintaro_asset_outputs(${out})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/assets ${manifest})
    if(NOT rel MATCHES "^themes/")
        set_property(GLOBAL APPEND PROPERTY QUINTARO_SHARED_PICTURES ${out})
    endif()
endfunction()

quintaro_manifests(pictures.tsv picture_manifests)
foreach(manifest ${picture_manifests})
    get_filename_component(manifest_dir ${manifest} DIRECTORY)
    quintaro_manifest_rows(${manifest} 4 5 rows)
    foreach(row IN LISTS rows)
        string(REPLACE "\t" ";" fields "${row}")
        list(GET fields 0 output)
        list(GET fields 1 source)
        list(GET fields 2 width)
        list(GET fields 3 height)
        set(options)
        list(LENGTH fields count)
        if(count EQUAL 5)
            list(GET fields 4 options)
            separate_arguments(options UNIX_COMMAND "${options}")
        endif()
        foreach(field output source width height)
            string(STRIP "${${field}}" ${field})
        endforeach()
        if(output MATCHES "[/\\]")
            message(FATAL_ERROR "${manifest}: output '${output}' must be a plain file name")
        endif()
        quintaro_shown_option(${output} options)
        quintaro_render_svg(${QUINTARO_ASSET_DIR}/${output} ${manifest_dir}/${source}
            ${width} ${height} ${options})
        quintaro_register_picture(${manifest} ${QUINTARO_ASSET_DIR}/${output})
    endforeach()
endforeach()
