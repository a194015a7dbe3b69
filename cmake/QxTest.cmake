# qx_unit_test(name SOURCES a.cc b.cc LIBS lib1 lib2)
# A GoogleTest executable under build/tests/, registered with CTest.
function(qx_unit_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  # g++ 12 at -O3 warns falsely inside the string and assertion templates that tests
  # inline heavily; those stay warnings in optimised builds rather than failing them.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -Wno-error=restrict -Wno-error=array-bounds)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30)
endfunction()
