# How tall each scene picture is drawn on a 1280x800 window, read from the scene layout
# (assets/scenes.tsv), so the pictures' outlines can be drawn for that size: a star shown 44 px
# tall gets outlines as heavy on the screen as a bell shown 320 px tall.
# Rows sized "H/D" or "fH" give the height directly; "like:PICTURE" takes PICTURE's; sizes
# relative to a parent are left to the source. A sheet's frames share the sheet's height.
# Sets the global property QUINTARO_SHOWN_<picture or sheet, as a C identifier> to that size
# ("H/5", "0.125H": a part of the window's height), which svgrender --shown takes.
include_guard(GLOBAL)

set(scene_table ${PROJECT_SOURCE_DIR}/assets/scenes.tsv)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR}/assets APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${scene_table})
file(STRINGS ${scene_table} scene_lines ENCODING UTF-8)
foreach(line IN LISTS scene_lines)
    if(line MATCHES "^#" OR NOT line MATCHES "\t")
        continue()
    endif()
    string(REPLACE "\t" ";" fields "${line}")
    list(GET fields 1 picture)
    list(GET fields 4 size)
    string(REGEX REPLACE "\\.plist:.*$" ".plist" picture "${picture}")
    string(MAKE_C_IDENTIFIER "${picture}" key)
    get_property(known GLOBAL PROPERTY QUINTARO_SHOWN_${key})
    if(known)
        continue()
    endif()
    set(shown)
    if(size MATCHES "^(H/[0-9.]+|[0-9.]+H)$")
        set(shown ${size})
    endif()
    if(size MATCHES "^like:(.+)$")
        string(MAKE_C_IDENTIFIER "${CMAKE_MATCH_1}" like)
        get_property(shown GLOBAL PROPERTY QUINTARO_SHOWN_${like})
    endif()
    if(shown)
        set_property(GLOBAL PROPERTY QUINTARO_SHOWN_${key} ${shown})
    endif()
endforeach()
