# The stream test plays a sound through the SDL_mixer backend.
target_link_libraries(${name} PRIVATE PkgConfig::SDL2_MIXER)
