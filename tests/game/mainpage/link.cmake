target_link_libraries(${name} PRIVATE game)
# The newsletter sign-up on the information panel talks to a real server on 127.0.0.1.
target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/engine/net/LoopbackHttpServer.cpp)
