# What `cmake --install` puts beside the programs, and the Debian package made of it.
#
# Every program installs itself (install(TARGETS ...) in its own folder) and the shell
# completions install themselves; here come the manual pages, the examples, the copyright
# file and the changelog. `cpack -G DEB` in the build folder (scripts/package.sh) packs
# whatever the install holds, so a new program, page or completion is in the package
# without a change here.
include(GNUInstallDirs)

set(QX_PACKAGE_NAME quillex-tools)
set(QX_PACKAGE_MAINTAINER "Quillex port maintainers <maintainers@quillex.invalid>"
    CACHE STRING "Maintainer of the Debian package, as \"Name <address>\"")
set(qx_docdir ${CMAKE_INSTALL_DATADIR}/doc/${QX_PACKAGE_NAME})

# Installed folders are rwxr-xr-x whatever the umask of the one who builds.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Files installed compressed, as Debian keeps manual pages and changelogs: gzip -9n, so
# the bytes depend on the content only (no name, no time stamp).
set(qx_gzipped)
function(qx_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9n -c ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${output}"
    VERBATIM)
  set(qx_gzipped ${qx_gzipped} ${output} PARENT_SCOPE)
endfunction()

# Manual pages: every man/*.1, compressed, also into build/man/man1, where man finds
# them for programs called from build/ (man looks beside each folder of the PATH).
file(GLOB qx_man_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/man/*.1)
set(qx_man_out ${PROJECT_BINARY_DIR}/man/man1)
file(MAKE_DIRECTORY ${qx_man_out})
foreach(page ${qx_man_pages})
  get_filename_component(name ${page} NAME)
  qx_gzip(${page} ${qx_man_out}/${name}.gz)
  install(FILES ${qx_man_out}/${name}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# The changelog, with this version and maintainer in its latest entry.
set(QX_CHANGELOG_DATE "Mon, 14 Dec 2026 12:00:00 +0000")
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in
               ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
qx_gzip(${PROJECT_BINARY_DIR}/packaging/changelog ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz
              ${PROJECT_SOURCE_DIR}/cmake/debian/copyright
        DESTINATION ${qx_docdir})
# The examples: the files the project keeps in examples/, named one by one, so that
# what running them in place leaves there (guide.prn, qx.key, ...) never reaches the
# package. The install test holds this list to the files git tracks.
set(qx_examples
  qxdoc/README.md qxdoc/QX.HLP qxdoc/commands.src qxdoc/my-keys.txt qxdoc/outline.txt
  qxfmt/README.md qxfmt/guide.txt qxfmt/other.txt qxfmt/qx.fnt)
foreach(file ${qx_examples})
  get_filename_component(folder ${file} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/examples/${file} DESTINATION ${qx_docdir}/examples/${folder})
endforeach()
# What lintian is told to accept, each with its reason.
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${QX_PACKAGE_NAME})

add_custom_target(qx_gzipped_docs ALL DEPENDS ${qx_gzipped})

# What the package is made of: the programs and the compressed pages. The package's
# builds (scripts/package.sh, the package test) build this alone, without the tests.
add_custom_target(packaged)
add_dependencies(packaged qxfmt qxdoc qxhelp qxkeys qxprint qx_gzipped_docs)

# What scripts/demo.sh builds: the programs, and their manual pages in build/man, so
# that `man qxfmt` finds them once build/ is on the PATH.
add_custom_target(demo)
add_dependencies(demo packaged)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${QX_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${QX_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "text formatter and help document generator for printers, with a print preview")
# The long description, as it shows in `apt show`: lines of at most 79 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "qxfmt turns a plain-text document with dot commands into a paginated printer\n"
  "stream: margins, running headers and footers with page numbers, numbered\n"
  "headings and lists, a contents file, includes, bold and underline markup and\n"
  "printer font codes. qxdoc turns an outline of help topic numbers into a\n"
  "document made of the topics of a help file and the keys bound to their\n"
  "commands.\n"
  "\n"
  "The tools qxhelp and qxkeys write the help file and the key binding file that\n"
  "qxdoc reads, from readable sources, and back. qxprint shows a printer stream\n"
  "as the dot-matrix printer would have put it on paper: PDF pages, a preview\n"
  "on the terminal, plain text or HTML.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The run-time dependencies are read off the programs by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
