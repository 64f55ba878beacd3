# The JNI wire on a real JVM: the Java stand-ins are compiled with javac into the build tree,
# and the test program starts a JVM on them.
if(NOT TARGET quintaro_jni)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
    return()
endif()
find_package(Java COMPONENTS Development REQUIRED)
set(standin_dir ${CMAKE_CURRENT_BINARY_DIR}/${name}_classes)
file(GLOB standin_sources CONFIGURE_DEPENDS ${dir}/java/com/varnetti/utils/*.java)
add_custom_command(OUTPUT ${standin_dir}/com/varnetti/utils/BaseMainActivity.class
    COMMAND ${Java_JAVAC_EXECUTABLE} -d ${standin_dir} ${standin_sources}
    DEPENDS ${standin_sources}
    COMMENT "Compiling the Java stand-ins of the JNI tests")
add_custom_target(${name}_java DEPENDS ${standin_dir}/com/varnetti/utils/BaseMainActivity.class)
add_dependencies(${name} ${name}_java)
target_compile_definitions(${name} PRIVATE QUINTARO_JNI_CLASSPATH="${standin_dir}")
# The answer method is looked up by its exported name, as the JVM does in a loaded library.
set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON)
target_link_libraries(${name} PRIVATE quintaro_jni ${JAVA_JVM_LIBRARY} dl)
# The analytics identifier request goes to a real HTTP server on 127.0.0.1.
target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/engine/net/LoopbackHttpServer.cpp)
