# The promotion feed is the framework's; its server is a real one on 127.0.0.1.
target_link_libraries(${name} PRIVATE kovas)
target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/engine/net/LoopbackHttpServer.cpp)
