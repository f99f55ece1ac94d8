# The kinds of target in this project.

# All that goes into bin/.
add_custom_target(deployment)

# Lets `target` and whatever links it include the current folder by its path below `root`, and no other folder.
function(reentrust_publish_headers target root)
  file(RELATIVE_PATH folder ${root} ${CMAKE_CURRENT_SOURCE_DIR})
  set(link ${PROJECT_BINARY_DIR}/headers/${target}/${folder})
  cmake_path(GET link PARENT_PATH parent)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${link} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${PROJECT_BINARY_DIR}/headers/${target})
endfunction()

# A layer of src/. It sees the headers of the layers that it USES, so an include against the order does not compile.
function(reentrust_layer target)
  cmake_parse_arguments(ARG "" "" "SOURCES;USES" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_link_libraries(${target} PUBLIC ${ARG_USES})
  reentrust_publish_headers(${target} ${PROJECT_SOURCE_DIR}/src)
endfunction()

# A library that is loaded by name at run time: bin/NAME.so or bin/NAME.dll.
function(reentrust_loadable target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;USES" ${ARGN})
  add_library(${target} MODULE ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_USES})
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${name} LIBRARY_OUTPUT_DIRECTORY ${REENTRUST_BIN})
  add_dependencies(deployment ${target})
endfunction()

# A test program; CTest runs each test in a process of its own. With SERIAL its tests take turns, for those that write
# files beside the executable. The LABEL "threaded" marks tests for ThreadSanitizer.
function(reentrust_test target)
  cmake_parse_arguments(ARG "SERIAL" "LABEL" "SOURCES;USES" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_USES} test_common GTest::gmock GTest::gtest_main)
  if(NOT WIN32)
    # A sanitizer's dlopen honours only the older kind of search path, by which the tests find the stand-ins in bin/.
    target_link_options(${target} PRIVATE LINKER:--disable-new-dtags)
  endif()
  set(properties TIMEOUT 300)
  if(ARG_SERIAL)
    list(APPEND properties RESOURCE_LOCK ${target})
  endif()
  if(ARG_LABEL)
    list(APPEND properties LABELS ${ARG_LABEL})
  endif()
  gtest_discover_tests(${target} NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()
