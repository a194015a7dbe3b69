# QX_HARDEN: the programs built with the hardening the distribution gives its packages,
# as dpkg-buildflags names it with every hardening feature on: _FORTIFY_SOURCE, the
# stack protector, read-only relocations and immediate binding, and position-independent
# executables. scripts/package.sh and the package test build with it; the plain build
# and the benchmarks do not, so their code stays as fast as it was.
option(QX_HARDEN "Build with the hardening flags of dpkg-buildflags, as the Debian package is" OFF)

if(QX_HARDEN)
  if(QX_SANITIZE)
    message(FATAL_ERROR "QX_HARDEN and QX_SANITIZE do not go together")
  endif()
  find_program(QX_DPKG_BUILDFLAGS dpkg-buildflags)
  if(NOT QX_DPKG_BUILDFLAGS)
    message(FATAL_ERROR "QX_HARDEN needs dpkg-buildflags (Debian package dpkg-dev)")
  endif()
  # From the source folder: the file names the flags map for reproducible builds are
  # then the source tree's.
  foreach(kind CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${QX_DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE flags
      OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(qx_harden_${kind} UNIX_COMMAND "${flags}")
  endforeach()
  message(STATUS "Hardening: ${qx_harden_CPPFLAGS} ${qx_harden_CXXFLAGS} ${qx_harden_LDFLAGS}")
  add_compile_options(${qx_harden_CPPFLAGS}
                      "$<$<COMPILE_LANGUAGE:C>:${qx_harden_CFLAGS}>"
                      "$<$<COMPILE_LANGUAGE:CXX>:${qx_harden_CXXFLAGS}>")
  add_link_options(${qx_harden_LDFLAGS})
  # Position-independent executables whatever the compiler's default.
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES C CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
