# The output probe reads the final mix through SDL_mixer's post-mix hook.
target_link_libraries(${name} PRIVATE PkgConfig::SDL2_MIXER)
