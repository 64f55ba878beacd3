# The widgets are the framework's: link the library they live in.
target_link_libraries(${name} PRIVATE kovas)
