# Language files: every assets/texts/Localized_<code> is copied as it is to
# ${QUINTARO_ASSET_DIR}. They have no extension, UTF-8 with LF line ends, one
# "key" = "text"; entry a line; a line holding a comment marker is skipped by the game, so texts
# never contain web addresses. A new language file is picked up by re-running CMake.
file(GLOB language_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../texts/Localized_*)
foreach(source ${language_files})
    get_filename_component(name ${source} NAME)
    if(NOT name MATCHES "^Localized_[a-z][a-z]$")
        message(FATAL_ERROR "${source}: language files are named Localized_ and a two-letter code")
    endif()
    set(out ${QUINTARO_ASSET_DIR}/${name})
    add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${out}
        DEPENDS ${source}
        COMMENT "Copying ${name}"
        VERBATIM)
    quintaro_asset_outputs(${out})
endforeach()
