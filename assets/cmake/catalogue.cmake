# The default more-games catalogue, list_store_default.xml, copied as it is into the asset
# folder. Its pictures (the names in its "img" elements) come from assets/shared/catalogue's
# pictures.tsv.
include(${CMAKE_CURRENT_LIST_DIR}/pictures.cmake)

set(catalogue_source ${PROJECT_SOURCE_DIR}/assets/shared/catalogue/list_store_default.xml)
set(catalogue_output ${QUINTARO_ASSET_DIR}/list_store_default.xml)
quintaro_claim_output(${catalogue_output} ${catalogue_source})
add_custom_command(OUTPUT ${catalogue_output}
    COMMAND ${CMAKE_COMMAND} -E copy ${catalogue_source} ${catalogue_output}
    DEPENDS ${catalogue_source}
    COMMENT "Copying list_store_default.xml"
    VERBATIM)
quintaro_asset_outputs(${catalogue_output})
