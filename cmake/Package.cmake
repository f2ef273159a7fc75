# The Debian package (`make package`, or `cpack` in the build tree): the files of
# `cmake --install` under /usr. Its dependencies are read from the shared libraries the
# program links. The MIME, desktop and icon databases are rebuilt by the triggers of the
# packages that own them, which fire for the folders this package puts files into.

# The program's version is the one its About box shows (string 5000 of the string table).
file(STRINGS ${CMAKE_SOURCE_DIR}/resources/strings.tsv lm_version_line REGEX "^5000\t")
if(NOT lm_version_line MATCHES "Version ([0-9]+)\\.([0-9]+)")
  message(FATAL_ERROR "string 5000 names no version: ${lm_version_line}")
endif()
set(CPACK_PACKAGE_VERSION "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumetra)
set(CPACK_PACKAGE_VENDOR "Tavro Corporation")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for the waveform files of memory recorders and data loggers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# Staged under DESTDIR, so that the install step knows not to touch the live databases.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(LM_MAINTAINER "Tavro Corporation <lumetra@tavro.example>" CACHE STRING
    "The package's maintainer: a name and an address")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LM_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Lumetra opens the waveform files that memory recorders and data loggers record
(analog, pulse and logic inputs) and lets you view, measure, search, annotate,
print and convert them.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt draws the pictures of the buttons and menus with its SVG icon engine, a plugin that no
# shared-library dependency names. Some releases ship it apart from the SVG library that the
# program links: the package that holds it here is then a dependency of its own.
function(lm_package_of path out)
  execute_process(COMMAND dpkg-query -S "${path}" OUTPUT_VARIABLE owner ERROR_QUIET RESULT_VARIABLE rc)
  if(rc EQUAL 0 AND owner MATCHES "^([a-z0-9][a-z0-9.+-]*)[:,]")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()
get_target_property(lm_qtsvg_library Qt6::Svg LOCATION)
get_filename_component(lm_qtsvg_library "${lm_qtsvg_library}" REALPATH)
lm_package_of("${lm_qtsvg_library}" lm_qtsvg_package)
lm_package_of("*/qt6/plugins/iconengines/libqsvgicon.so" lm_svg_plugin_package)
if(lm_svg_plugin_package AND NOT lm_svg_plugin_package STREQUAL lm_qtsvg_package)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${lm_svg_plugin_package}")
endif()
# The sans face of the program's look, the faces whose sizes its fonts name, and Japanese
# glyphs for the comments.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, fonts-liberation2, fonts-urw-base35, fonts-ipafont-gothic")
include(CPack)

# The copyright, changelog and manual page (installed by `make install` too).
add_subdirectory(${CMAKE_SOURCE_DIR}/resources/debian ${CMAKE_BINARY_DIR}/resources/debian)
