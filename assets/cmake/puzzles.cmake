# Puzzles: every file named puzzle.tsv below assets/ (one per theme, assets/themes/<key>/)
# describes one puzzle in a single tab-separated data row, '#' starting a comment:
#   index picture lines width height rows cols seed puzzle_scales paint_scales puzzle_offset
#   paint_offset
# e.g. "3  xmas.svg  xmas_lines.svg  1024  768  3  4  17  0.8,0.8,0.75  0.9,0.9,0.85  -4  0".
# picture is the full-colour illustration (lines included), lines the same drawing's line layer
# alone, both SVGs relative to the manifest and rendered at width x height. The scales are for
# 4:3, 16:10 and 16:9 screens; the offsets move the picture up by that percent of the screen.
# From them, into ${QUINTARO_ASSET_DIR}: jigsaw cuts the board N.png, the pieces N_1.png ..
# N_<rows*cols>.png and the layout N-ipad-normal.xml, and keeps the whole picture N_picture.png
# for the game's own re-cuts; outline makes the colouring picture
# N_dc.png and stops the build when a shape leaks into the outer background.
include(${CMAKE_CURRENT_LIST_DIR}/pictures.cmake)

function(quintaro_puzzle manifest)
    get_filename_component(manifest_dir ${manifest} DIRECTORY)
    quintaro_manifest_rows(${manifest} 12 12 rows)
    list(LENGTH rows count)
    if(NOT count EQUAL 1)
        message(FATAL_ERROR "${manifest}: expected one puzzle row, got ${count}")
    endif()
    string(REPLACE "\t" ";" fields "${rows}")
    set(values)
    foreach(field IN LISTS fields)
        string(STRIP "${field}" field)
        list(APPEND values "${field}")
    endforeach()
    list(POP_FRONT values index picture lines width height rows cols seed
        puzzle_scales paint_scales puzzle_offset paint_offset)
    if(NOT index MATCHES "^[1-9]$")
        message(FATAL_ERROR "${manifest}: the index must be a theme number 1..9, got '${index}'")
    endif()
    foreach(number rows cols seed)
        if(NOT ${number} MATCHES "^[0-9]+$")
            message(FATAL_ERROR "${manifest}: ${number} must be a whole number, got '${${number}}'")
        endif()
    endforeach()

    set(work ${QUINTARO_ASSET_WORK_DIR}/puzzles/${index})
    quintaro_render_svg(${work}/picture.png ${manifest_dir}/${picture} ${width} ${height})
    # Grey antialiasing gives outline a soft rim to threshold at mid-darkness, which keeps thin
    # diagonal lines unbroken better than hard-edged rendering does.
    quintaro_render_svg(${work}/lines.png ${manifest_dir}/${lines} ${width} ${height} aa=gray)

    set(base ${QUINTARO_ASSET_DIR}/${index})
    set(cut_outputs ${base}.png ${base}_picture.png ${base}-ipad-normal.xml)
    math(EXPR piece_count "${rows} * ${cols}")
    foreach(k RANGE 1 ${piece_count})
        list(APPEND cut_outputs ${base}_${k}.png)
    endforeach()
    foreach(out ${cut_outputs} ${base}_dc.png)
        quintaro_claim_output(${out} ${manifest})
    endforeach()

    add_custom_command(OUTPUT ${cut_outputs}
        COMMAND $<TARGET_FILE:jigsaw> --picture ${work}/picture.png --rows ${rows} --cols ${cols}
                --seed ${seed} --index ${index} --out ${QUINTARO_ASSET_DIR}
                --puzzle-scales ${puzzle_scales} --paint-scales ${paint_scales}
                --puzzle-offset ${puzzle_offset} --paint-offset ${paint_offset}
        DEPENDS ${work}/picture.png jigsaw
        COMMENT "Cutting puzzle ${index} into ${rows}x${cols} pieces"
        VERBATIM)
    add_custom_command(OUTPUT ${base}_dc.png
        COMMAND $<TARGET_FILE:outline> --lines ${work}/lines.png --out ${base}_dc.png
        DEPENDS ${work}/lines.png outline
        COMMENT "Outlining puzzle ${index} for colouring"
        VERBATIM)
    quintaro_asset_outputs(${cut_outputs} ${base}_dc.png)
endfunction()

quintaro_manifests(puzzle.tsv puzzle_manifests)
foreach(manifest ${puzzle_manifests})
    quintaro_puzzle(${manifest})
endforeach()
