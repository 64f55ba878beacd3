# The asset checks read the design's asset table (CI lays shared/ beside the repository) and
# the built assets, so the assets are built first. Pictures decode with SDL_image, sounds with
# SDL_mixer, fonts open with SDL_ttf, XML with pugixml.
target_compile_definitions(${name} PRIVATE
    QUINTARO_ASSET_TABLE="${PROJECT_SOURCE_DIR}/../shared/design/assets.tsv")
if(TARGET game_assets)
    add_dependencies(${name} game_assets)
endif()
target_link_libraries(${name} PRIVATE PkgConfig::SDL2_MIXER PkgConfig::SDL2_TTF
    PkgConfig::PUGIXML nlohmann_json::nlohmann_json)
