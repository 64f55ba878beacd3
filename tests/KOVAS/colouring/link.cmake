# The colouring tests run the framework's paint surface and region finder on the theme's built
# outline and brush pictures, so the assets are built first.
target_link_libraries(${name} PRIVATE kovas)
if(TARGET game_assets)
    add_dependencies(${name} game_assets)
endif()
