# What `cmake --install` (and `make install`, and the package) puts under the prefix: the
# program alone in bin/ (its strings, dialogs, menus and pictures are compiled in), and the
# desktop's files of resources/desktop/, and the copyright, changelog and manual page of
# resources/debian/ (added by Package.cmake). The demo writer, the tests and the tools that run
# at build time stay in the build tree.
include(GNUInstallDirs)

install(TARGETS lumetra RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
add_subdirectory(${CMAKE_SOURCE_DIR}/resources/desktop ${CMAKE_BINARY_DIR}/resources/desktop)

# Installed straight into a live prefix (no DESTDIR, as `make install` does), the desktop
# knows the new file types, and which program opens them, only once its databases are
# rebuilt. A staged install (DESTDIR, the package) leaves that to the system that unpacks
# it. Runs after the files above are in place.
install(CODE "set(LM_DATADIR \"${CMAKE_INSTALL_DATADIR}\")")
install(CODE [[
  if("$ENV{DESTDIR}" STREQUAL "")
    find_program(LM_UPDATE_MIME update-mime-database)
    find_program(LM_UPDATE_DESKTOP update-desktop-database)
    if(LM_UPDATE_MIME)
      message(STATUS "Updating the file types of ${CMAKE_INSTALL_PREFIX}/${LM_DATADIR}/mime")
      execute_process(COMMAND ${LM_UPDATE_MIME} "${CMAKE_INSTALL_PREFIX}/${LM_DATADIR}/mime")
    endif()
    if(LM_UPDATE_DESKTOP)
      execute_process(COMMAND ${LM_UPDATE_DESKTOP} -q "${CMAKE_INSTALL_PREFIX}/${LM_DATADIR}/applications")
    endif()
  endif()
]])
