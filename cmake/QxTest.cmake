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
  # Cases are named by their generators; the parameter values stay out of the names.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30 NO_PRETTY_VALUES)
endfunction()

# qx_case_tests(PREFIX FOLDER [PROGRAM qxfmt|qxdoc])
# Every folder under FOLDER is one whole-program case (its layout is described in
# tests/support/run_case.py), registered as PREFIX.<folder name>. PROGRAM is the program
# of the cases that do not name their own.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
function(qx_case_tests prefix folder)
  cmake_parse_arguments(ARG "" "PROGRAM" "" ${ARGN})
  set(program_option)
  if(ARG_PROGRAM)
    set(program_option --program ${ARG_PROGRAM})
  endif()
  file(GLOB cases LIST_DIRECTORIES true ${folder}/*)
  foreach(case ${cases})
    if(IS_DIRECTORY ${case})
      get_filename_component(name ${case} NAME)
      add_test(NAME ${prefix}.${name}
               COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tests/support/run_case.py
                       --qxfmt $<TARGET_FILE:qxfmt> --qxdoc $<TARGET_FILE:qxdoc>
                       --qxhelp $<TARGET_FILE:qxhelp> --qxkeys $<TARGET_FILE:qxkeys>
                       ${program_option} ${case})
      set_tests_properties(${prefix}.${name} PROPERTIES TIMEOUT 300)
    endif()
  endforeach()
endfunction()
