target_sources(${name} PRIVATE
    ${PROJECT_SOURCE_DIR}/desktop/CommandLine.cpp
    ${PROJECT_SOURCE_DIR}/desktop/DesktopBridge.cpp
    ${PROJECT_SOURCE_DIR}/desktop/Spawn.cpp)
target_link_libraries(${name} PRIVATE kovas)
# The whole program is run by one test.
add_dependencies(${name} quintaro)
target_compile_definitions(${name} PRIVATE QUINTARO_PROGRAM="$<TARGET_FILE:quintaro>")
