target_compile_definitions(${name} PRIVATE QUINTARO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
