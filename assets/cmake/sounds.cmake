# Every *.sound recipe anywhere under assets/ becomes <recipe name>.mp3 in the asset folder,
# made by soundmaker. Theme folders add their own recipes the same way; asset names are
# case-sensitive (Select.sound -> Select.mp3) and must be unique across all folders.
file(GLOB_RECURSE SOUND_RECIPES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.sound)
list(SORT SOUND_RECIPES)

set(sound_outputs)
set(sound_names)
foreach(recipe ${SOUND_RECIPES})
    get_filename_component(name ${recipe} NAME_WLE)
    list(FIND sound_names ${name} earlier)
    if(NOT earlier EQUAL -1)
        list(GET SOUND_RECIPES ${earlier} other)
        message(FATAL_ERROR "Two recipes make ${name}.mp3: ${other} and ${recipe}")
    endif()
    list(APPEND sound_names ${name})
    set(output ${QUINTARO_ASSET_DIR}/${name}.mp3)
    file(RELATIVE_PATH shown ${CMAKE_CURRENT_SOURCE_DIR} ${recipe})
    add_custom_command(
        OUTPUT ${output}
        COMMAND soundmaker ${recipe} ${output}
        DEPENDS ${recipe} soundmaker
        COMMENT "Sound ${shown} -> ${name}.mp3"
        VERBATIM)
    list(APPEND sound_outputs ${output})
endforeach()
quintaro_asset_outputs(${sound_outputs})
