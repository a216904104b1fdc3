# Helpers shared by every folder's CMakeLists.txt.

set(NORVANE_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND NORVANE_WARNINGS -Wno-restrict)
endif()

# nv_add_library(<target> [EXCLUDE <files...>] [DEPS <targets...>] [PUBLIC_DEPS <targets...>])
# Builds every .cpp of the calling folder (but the EXCLUDE ones, such as a
# main.cpp beside the library) into one static library. Includes
# are written from the repository root ("platform/base/ini_file.h").
function(nv_add_library target)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;DEPS;PUBLIC_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(file IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  if(NOT sources)
    # A folder whose sources are still to come: headers only.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    if(ARG_DEPS OR ARG_PUBLIC_DEPS)
      target_link_libraries(${target} INTERFACE ${ARG_DEPS} ${ARG_PUBLIC_DEPS})
    endif()
    return()
  endif()
  add_library(${target} STATIC ${sources} ${headers})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_compile_options(${target} PRIVATE ${NORVANE_WARNINGS})
  if(ARG_DEPS OR ARG_PUBLIC_DEPS)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} ${ARG_PUBLIC_DEPS})
  endif()
endfunction()

# nv_add_test(<target> DEPS <targets...> [RUN_ALONE <gtest filter>])
# One test executable from every .cpp of the calling tests folder, run by CTest.
# Tests matching RUN_ALONE (timing-sensitive runs on real lines) are run by
# CTest one at a time with nothing else beside them.
function(nv_add_test target)
  cmake_parse_arguments(ARG "" "RUN_ALONE" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/locale_from_environment.cpp)
  target_compile_options(${target} PRIVATE ${NORVANE_WARNINGS})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    NV_SOURCE_DIR="${PROJECT_SOURCE_DIR}" NV_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  if(ARG_RUN_ALONE)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${ARG_RUN_ALONE}"
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_FILTER "${ARG_RUN_ALONE}"
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" RUN_SERIAL TRUE)
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()

# nv_add_string_tables(<target> <array name> <resource name> <source.txt> [<resource name> <source.txt>...])
# Writes "STR0" string tables from their text sources (paths relative to the
# calling folder) with the build-time generator of platform/base/tools and
# links them into <target> as the platform::RcDataEntry array <array name>
# (with <array name>Count), both in namespace nv.
function(nv_add_string_tables target array)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(dir ${PROJECT_BINARY_DIR}/generated/${rel})
  set(output ${dir}/${array}.cpp)
  set(args)
  set(sources)
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs name source)
    list(APPEND args ${name} ${CMAKE_CURRENT_SOURCE_DIR}/${source})
    list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/${source})
  endwhile()
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND nv_str0_gen ${output} ${array} ${args}
    DEPENDS nv_str0_gen ${sources}
    COMMENT "Generating the string tables ${array}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()

# nv_add_bench(<target> <sources...> [DEPS <targets...>])
# One benchmark program of the calling bench folder with the project's
# warnings. Benchmarks are run by hand (bench/README.md), never by CTest.
function(nv_add_bench target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${target} ${ARG_UNPARSED_ARGUMENTS})
  target_compile_options(${target} PRIVATE ${NORVANE_WARNINGS})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS})
  target_compile_definitions(${target} PRIVATE NV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()
