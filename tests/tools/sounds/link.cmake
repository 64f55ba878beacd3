# The sound tests run the real soundmaker and decode its MP3s with SDL_mixer, as the game does.
target_compile_definitions(${name} PRIVATE SOUNDMAKER="$<TARGET_FILE:soundmaker>")
add_dependencies(${name} soundmaker)
target_link_libraries(${name} PRIVATE PkgConfig::SDL2_MIXER)
