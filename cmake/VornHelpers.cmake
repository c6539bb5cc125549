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
  vorn_use_library_pch(${target})
endfunction()

# vorn_add_test(<target> SOURCES ... [DEPS ...] [LABELS ...])
# A GoogleTest executable, one per folder of tests; ctest runs every case in a process of its
# own, headless, with its own temporary folder. The tests hold no QObject classes of their own.
# Its test files (*Test.cpp) are compiled several to a unit, which parses the headers they share
# once; each keeps its helpers in a namespace named after it, so that no file sees or overloads
# another's. Support files beside them keep anonymous helpers and are compiled alone.
function(vorn_add_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests"
                                             AUTOMOC OFF AUTOUIC OFF
                                             UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  foreach(source IN LISTS ARG_SOURCES)
    if(source MATCHES "\\.cpp$" AND NOT source MATCHES "Test\\.cpp$")
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} vorn_testsupport GTest::gtest)
  vorn_use_test_pch(${target})
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               LABELS "${ARG_LABELS}")
endfunction()

# vorn_add_fuzz_target(<target> SOURCES ... MODULES ... [DEPS ...] [SEEDS ...] [ARGS ...])
# A libFuzzer target, built with VORN_FUZZ by clang. The modules' own sources are built into
# it so that they are instrumented, and what they link goes with them. ctest runs it under the
# label "fuzz" for VORN_FUZZ_SECONDS; new inputs go to a corpus folder in the build tree, the
# SEEDS folders start it. The target "fuzz" builds them all and only what they need.
function(vorn_add_fuzz_target target)
  cmake_parse_arguments(ARG "" "" "SOURCES;MODULES;DEPS;SEEDS;ARGS" ${ARGN})
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(WARNING "The fuzz targets need clang (CXX=clang++); ${target} is not built")
    return()
  endif()
  set(sources ${ARG_SOURCES})
  set(deps ${ARG_DEPS})
  foreach(module IN LISTS ARG_MODULES)
    get_target_property(dir ${module} SOURCE_DIR)
    get_target_property(module_sources ${module} SOURCES)
    list(TRANSFORM module_sources PREPEND "${dir}/")
    list(APPEND sources ${module_sources})
    get_target_property(module_deps ${module} LINK_LIBRARIES)
    if(module_deps)
      list(APPEND deps ${module_deps})
    endif()
  endforeach()
  list(REMOVE_ITEM deps ${ARG_MODULES})
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}")
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer,address)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer,address)
  target_link_libraries(${target} PRIVATE ${deps})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  set(corpus "${CMAKE_CURRENT_BINARY_DIR}/${target}-corpus")
  file(MAKE_DIRECTORY "${corpus}")
  add_test(NAME ${target}
           COMMAND ${target} -max_total_time=${VORN_FUZZ_SECONDS} -rss_limit_mb=2048 ${ARG_ARGS}
                   "-artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/${target}-" "${corpus}" ${ARG_SEEDS})
  math(EXPR timeout "${VORN_FUZZ_SECONDS} + 120")
  set_tests_properties(${target} PROPERTIES LABELS fuzz TIMEOUT ${timeout})
  if(NOT TARGET fuzz)
    add_custom_target(fuzz)
  endif()
  add_dependencies(fuzz ${target})
endfunction()
