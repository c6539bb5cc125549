# Precompiled headers: the Qt, standard and GoogleTest headers that most files include are
# parsed once per kind of target instead of once per file. Each header is built by a donor
# target and reused by the targets of its kind, which must be compiled as the donor is (gcc
# drops, and clang refuses, a header built with other code generation, such as a library's
# for an executable). The Qt modules' own definitions (QT_GUI_LIB...) may differ between
# donor and user, since no header listed here reads them.
#
# gcc 12 reads its header (150-220 MB here, debug information or not) at nearly the cost of
# parsing the headers, and at more when compiles run side by side: measured on sixteen files
# four at a time, the compiles took 30% more processor time with the headers than without.
# clang loads only what a file uses (a compile there took a third of its time without), so
# they are on by default with clang only.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(pch_default ON)
else()
  set(pch_default OFF)
endif()
option(VORN_PCH "Share precompiled headers between targets" ${pch_default})

set(VORN_PCH_CORE_HEADERS
  <QByteArray> <QDate> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QScopeGuard> <QSet> <QString>
  <QStringList> <QVariant>
  <algorithm> <array> <cmath> <functional> <memory> <optional> <utility> <vector>)
set(VORN_PCH_WIDGETS_HEADERS ${VORN_PCH_CORE_HEADERS}
  <QCheckBox> <QComboBox> <QFrame> <QHBoxLayout> <QLabel> <QLineEdit> <QPushButton> <QTabWidget>
  <QVBoxLayout> <QWidget>)
set(VORN_PCH_TEST_HEADERS ${VORN_PCH_WIDGETS_HEADERS} <QApplication> <QTemporaryDir> <gtest/gtest.h>)

# vorn_add_pch_donor(<target> <executable|library> HEADERS ... DEPS ...)
function(vorn_add_pch_donor target kind)
  cmake_parse_arguments(ARG "" "" "HEADERS;DEPS" ${ARGN})
  if(NOT VORN_PCH)
    return()
  endif()
  if(kind STREQUAL "executable")
    add_executable(${target} EXCLUDE_FROM_ALL "${CMAKE_SOURCE_DIR}/cmake/PchDonor.cpp")
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  else()
    add_library(${target} OBJECT EXCLUDE_FROM_ALL "${CMAKE_SOURCE_DIR}/cmake/PchDonor.cpp")
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_DEPS})
  target_precompile_headers(${target} PRIVATE ${ARG_HEADERS})
  set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF)
endfunction()

vorn_add_pch_donor(vorn_pch_core library HEADERS ${VORN_PCH_CORE_HEADERS} DEPS Qt6::Core)
vorn_add_pch_donor(vorn_pch_widgets library HEADERS ${VORN_PCH_WIDGETS_HEADERS} DEPS Qt6::Widgets)

# Whether <target> links Qt's widgets, directly or through the libraries it links.
function(vorn_links_widgets target result)
  get_property(known GLOBAL PROPERTY VORN_LINKS_WIDGETS_${target} SET)
  if(NOT known)
    set(widgets OFF)
    get_target_property(libs ${target} LINK_LIBRARIES)
    foreach(lib IN LISTS libs)
      if(lib MATCHES "^Qt6::(Widgets|PrintSupport)$")
        set(widgets ON)
      elseif(TARGET ${lib} AND NOT lib MATCHES "::")
        vorn_links_widgets(${lib} widgets)
      endif()
      if(widgets)
        break()
      endif()
    endforeach()
    set_property(GLOBAL PROPERTY VORN_LINKS_WIDGETS_${target} ${widgets})
  endif()
  get_property(widgets GLOBAL PROPERTY VORN_LINKS_WIDGETS_${target})
  set(${result} ${widgets} PARENT_SCOPE)
endfunction()

# Gives the test executable <target> the tests' precompiled header.
function(vorn_use_test_pch target)
  if(VORN_PCH)
    target_precompile_headers(${target} REUSE_FROM vorn_pch_tests)
  endif()
endfunction()

# Gives the library <target> the precompiled header of its kind.
function(vorn_use_library_pch target)
  # The libraries' headers are built optimised, and clang refuses them to unoptimised code.
  if(NOT VORN_PCH OR VORN_UNOPTIMISED)
    return()
  endif()
  vorn_links_widgets(${target} widgets)
  if(widgets)
    target_precompile_headers(${target} REUSE_FROM vorn_pch_widgets)
  else()
    target_precompile_headers(${target} REUSE_FROM vorn_pch_core)
  endif()
endfunction()
