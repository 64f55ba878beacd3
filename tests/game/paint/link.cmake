# The paint page saves through the desktop bridge, so its tests build the bridge in.
target_link_libraries(${name} PRIVATE game)
target_sources(${name} PRIVATE
    ${PROJECT_SOURCE_DIR}/desktop/DesktopBridge.cpp
    ${PROJECT_SOURCE_DIR}/desktop/Spawn.cpp)
