# Adds <base>/<name> for every name that has a CMakeLists.txt, in the order given.
# VORN_SKIP lists folder names to leave out of a local build (work in progress).
set(VORN_SKIP "" CACHE STRING "Folder names left out of the build")
function(vorn_add_subdirectories base)
  foreach(name IN LISTS ARGN)
    set(dir "${CMAKE_SOURCE_DIR}/${base}/${name}")
    if(EXISTS "${dir}/CMakeLists.txt" AND NOT name IN_LIST VORN_SKIP)
      add_subdirectory("${dir}")
    endif()
  endforeach()
endfunction()

# vorn_add_library(<target> SOURCES ... [DEPS ...])
# A static library of the program; headers are included as "platform/text/Codepage.h" etc.
function(vorn_add_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# vorn_add_test(<target> SOURCES ... [DEPS ...] [LABELS ...])
# A GoogleTest executable; every case runs headless with its own temporary folder.
function(vorn_add_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} vorn_testsupport GTest::gtest)
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               LABELS "${ARG_LABELS}")
endfunction()
