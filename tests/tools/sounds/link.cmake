# The sound tests run the real soundmaker and decode its MP3s with SDL_mixer, as the game does.
target_compile_definitions(${name} PRIVATE SOUNDMAKER="$<TARGET_FILE:soundmaker>")
add_dependencies(${name} soundmaker)
# The loudness checks measure with the mastering's own meter.
target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tools/soundmaker/Loudness.cpp)
target_link_libraries(${name} PRIVATE PkgConfig::SDL2_MIXER)
