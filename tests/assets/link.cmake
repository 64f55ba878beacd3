# The asset checks read the project's list of built assets (assets/checklist.tsv) and the
# built assets, so the assets are built first. Pictures decode with SDL_image, sounds with
# SDL_mixer, fonts open with SDL_ttf, XML with pugixml. The theme checks also look for each
# theme's folder in the source tree, compare with the cut puzzle picture the build keeps beside
# the assets, read puzzles back with the puzzle tool tests' reader and cut sheet frames out with the
# review page's reader.
get_filename_component(asset_parent ${QUINTARO_ASSET_DIR} DIRECTORY)
target_compile_definitions(${name} PRIVATE
    QUINTARO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    QUINTARO_ASSET_WORK_DIR="${asset_parent}/asset-work")
target_sources(${name} PRIVATE
    ${PROJECT_SOURCE_DIR}/tests/tools/puzzles/GameDecoder.cpp
    ${PROJECT_SOURCE_DIR}/tests/tools/puzzles/ImageDiff.cpp
    ${PROJECT_SOURCE_DIR}/tests/tools/puzzles/PuzzleOutput.cpp
    ${PROJECT_SOURCE_DIR}/tools/scenesheet/SceneTable.cpp
    ${PROJECT_SOURCE_DIR}/tools/scenesheet/SheetFrame.cpp)
if(TARGET game_assets)
    add_dependencies(${name} game_assets)
endif()
target_link_libraries(${name} PRIVATE kovas PkgConfig::SDL2_MIXER PkgConfig::SDL2_TTF
    PkgConfig::PUGIXML nlohmann_json::nlohmann_json tools_common)
