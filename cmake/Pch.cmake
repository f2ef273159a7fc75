# Precompiled headers. Most files of the widget layers include the same Qt and standard
# headers, and parsing them is most of such a file's compile time. They are compiled once and
# reused by every target of those layers (REUSE_FROM): the flags of those targets are the same,
# which a precompiled header needs (GCC's -Winvalid-pch, an error under LM_WERROR, and clang
# both reject one built with other flags). Only headers from outside the project are
# precompiled, so that a change to the project's own headers never invalidates one.
# Measured on two CPUs (bench/BUILD_TIMES.md), loading the header costs as much as it saves in
# three kinds of file, which therefore compile as before:
#   the lower layers (only QtCore), which include few headers;
#   the test programs and benchmarks, whose own code (googletest's macros above all) is most
#     of their compile, and whose header with googletest is larger still;
#   a file of the widget layers that sees no Qt at all (a geometry or text helper).
# The compiler cache keeps the header across checkouts: its compile is cached like any other,
# and the files that use it are hashed with its bytes, which a cache hit gives back the same
# in every folder. (GCC's header differs from one compile to the next, so a header compiled
# afresh, after a compiler update say, makes every file that uses it miss once.)
option(LM_PCH "Precompile the standard and Qt headers of the widget layers" ON)
# Every file of the widget layers then sees the Qt headers, so Qt's lower-case keyword macros
# (slots, signals, emit) would rename words in files that never asked for Qt; Q_SLOTS,
# Q_SIGNALS and Q_EMIT stay. Set whether or not headers are precompiled, so that both
# builds take the same code.
add_compile_definitions(QT_NO_KEYWORDS)

set(lm_pch_std_headers
  <algorithm> <array> <atomic> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
  <functional> <limits> <map> <memory> <mutex> <string> <string_view> <utility> <vector>)
set(lm_pch_gui_headers ${lm_pch_std_headers} <QByteArray> <QObject> <QString>
  <QApplication> <QComboBox> <QFontMetrics> <QImage> <QKeyEvent> <QLineEdit> <QMouseEvent>
  <QPainter> <QPixmap> <QPointer> <QPushButton> <QStyle> <QTimer> <QWidget>)
set(lm_pch_gui_links Qt6::Widgets Qt6::PrintSupport Qt6::Svg)

# The targets defined in dir and below it.
function(lm_pch_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    lm_pch_targets_below(${sub} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The libraries whose usage requirements (definitions above all) reach target's own files:
# its direct links, then what each of the project's libraries passes on publicly.
function(lm_pch_link_closure target out)
  get_target_property(todo ${target} LINK_LIBRARIES)
  set(seen "")
  while(todo)
    list(POP_FRONT todo lib)
    if(NOT lib OR lib MATCHES "^\\$<LINK_ONLY:" OR lib IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${lib})
    if(TARGET ${lib})
      get_target_property(imported ${lib} IMPORTED)
      if(NOT imported)
        get_target_property(next ${lib} INTERFACE_LINK_LIBRARIES)
        if(next)
          list(APPEND todo ${next})
        endif()
      endif()
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Whether target takes the header: it links the widget layers' Qt modules, and neither
# googletest nor Google's benchmark library.
function(lm_pch_takes_header target out)
  lm_pch_link_closure(${target} links)
  set(takes FALSE)
  if(Qt6::PrintSupport IN_LIST links AND Qt6::Svg IN_LIST links
     AND NOT links MATCHES "GTest::|benchmark::")
    set(takes TRUE)
  endif()
  set(${out} ${takes} PARENT_SCOPE)
endfunction()

# Whether a project file includes a Qt header, itself or through the project's own headers
# (looked up beside it and below src/ and tests/); remembered per file for the configure run.
function(lm_pch_sees_qt file out)
  get_property(known GLOBAL PROPERTY "lm_pch_qt:${file}" SET)
  if(known)
    get_property(result GLOBAL PROPERTY "lm_pch_qt:${file}")
    set(${out} ${result} PARENT_SCOPE)
    return()
  endif()
  # Marked first, so that headers that include each other end the walk.
  set_property(GLOBAL PROPERTY "lm_pch_qt:${file}" FALSE)
  set(result FALSE)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  if(lines MATCHES "#[ \t]*include[ \t]*<Q")
    set(result TRUE)
  else()
    get_filename_component(here ${file} DIRECTORY)
    foreach(line IN LISTS lines)
      if(line MATCHES "include[ \t]*\"([^\"]+)\"")
        foreach(base ${here} ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
          if(EXISTS ${base}/${CMAKE_MATCH_1})
            lm_pch_sees_qt(${base}/${CMAKE_MATCH_1} sub)
            if(sub)
              set(result TRUE)
            endif()
            break()
          endif()
        endforeach()
      endif()
      if(result)
        break()
      endif()
    endforeach()
  endif()
  set_property(GLOBAL PROPERTY "lm_pch_qt:${file}" ${result})
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Gives every library and program of the widget layers the header, but not their files that
# see no Qt at all: loading the header would cost such a file twice its compile.
function(lm_precompile_headers)
  if(NOT LM_PCH)
    return()
  endif()
  lm_pch_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    lm_pch_takes_header(${target} takes)
    if(NOT takes)
      continue()
    endif()
    if(NOT TARGET lm_pch_gui)
      # The header is compiled as part of a target of its own with only the links that give
      # those layers their flags.
      add_library(lm_pch_gui OBJECT ${CMAKE_SOURCE_DIR}/cmake/PchHolder.cpp)
      target_link_libraries(lm_pch_gui PRIVATE ${lm_pch_gui_links})
      target_precompile_headers(lm_pch_gui PRIVATE ${lm_pch_gui_headers})
      target_compile_options(lm_pch_gui PRIVATE ${lm_pch_options})
    endif()
    target_precompile_headers(${target} REUSE_FROM lm_pch_gui)
    target_compile_options(${target} PRIVATE ${lm_pch_options})
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
      if(path MATCHES "\\.cpp$" AND EXISTS ${path} AND path MATCHES "^${CMAKE_SOURCE_DIR}/")
        lm_pch_sees_qt(${path} sees_qt)
        if(NOT sees_qt)
          set_source_files_properties(${path} TARGET_DIRECTORY ${target}
            PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()

# Given only to the files of the targets that take the header, so that every other file keeps
# the command line, and the compiler cache the results, it had without one.
set(lm_pch_options "")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Keeps the precompiled header a header in the preprocessed text, which the compiler cache
  # needs when it preprocesses.
  set(lm_pch_options -fpch-preprocess)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # Without the build time in it the header is the same from build to build, so that the
  # compiler cache can reuse what was compiled with it.
  set(lm_pch_options "SHELL:-Xclang -fno-pch-timestamp")
endif()
