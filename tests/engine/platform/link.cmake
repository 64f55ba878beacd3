# Under an emulator (the ARM runs) the window test cannot start its own program again.
if(CMAKE_CROSSCOMPILING_EMULATOR)
    target_compile_definitions(${name} PRIVATE QUINTARO_TESTS_EMULATED=1)
endif()
