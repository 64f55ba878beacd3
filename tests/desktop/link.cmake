target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/desktop/CommandLine.cpp)
