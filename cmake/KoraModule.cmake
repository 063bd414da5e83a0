# kc_add_module(NAME SOURCES ... [RELEASE year])
# A module is a shared library named NAME.arx, built from the frame and its own sources and
# linked against the host and the platform only: modules never link against each other.
function(kc_add_module name)
  cmake_parse_arguments(ARG "" "RELEASE" "SOURCES" ${ARGN})
  if(NOT ARG_RELEASE)
    set(ARG_RELEASE 2025)
  endif()
  add_library(${name} MODULE ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".arx"
                        CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_compile_definitions(${name} PRIVATE KC_HOST_RELEASE=${ARG_RELEASE} KC_MODULE_NAME="${name}")
  target_link_libraries(${name} PRIVATE kcframe kchostlib kcplatform)
  set_property(GLOBAL APPEND PROPERTY KORA_MODULES ${name})
endfunction()

# kc_add_tests(NAME SOURCES ... LIBS ...)
# One test program per folder, its tests discovered by CTest when the tests run.
function(kc_add_tests name)
  if(NOT KORA_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "KORA_BIN=${CMAKE_BINARY_DIR}/bin")
endfunction()

# kc_add_resources(TARGET SCRIPT FUNCTION)
# Compiles a resource script (resources/*.rc) with kcrc at build time into a C++ source that
# defines `void FUNCTION(plat::ResourceSet&)`, and adds it to the target.
function(kc_add_resources target script function)
  get_filename_component(base ${script} NAME_WE)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${base}_resources.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND kcrc ${script} ${output} ${function}
    DEPENDS kcrc ${script}
    COMMENT "Compiling the resource script ${base}.rc"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()

# kc_add_fuzzer(NAME SOURCES ... [INCLUDES dir...] [LINK target...] [CORPUS dir...] [SECONDS n]
#               [RUN_FLAGS flag...])
# A libFuzzer target. The project builds with g++, but libFuzzer and its sanitizer runtimes come
# with clang, so clang++ compiles SOURCES (the fuzz entry and the reader under test) into the
# program directly; LINK names shared libraries of the project it may call, linked as built, or
# other libraries as linker arguments (-licuuc).
# CTest runs it for SECONDS (default 20) on the CORPUS folders (with RUN_FLAGS such as
# -max_len=N), writing new inputs into the build tree.
function(kc_add_fuzzer name)
  if(NOT KORA_BUILD_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "SECONDS" "SOURCES;INCLUDES;LINK;CORPUS;RUN_FLAGS" ${ARGN})
  find_program(KORA_CLANGXX NAMES clang++ clang++-19 clang++-16 clang++-15 clang++-14)
  if(NOT KORA_CLANGXX)
    message(STATUS "clang++ not found: ${name} is not built")
    return()
  endif()
  if(NOT ARG_SECONDS)
    set(ARG_SECONDS 20)
  endif()
  set(fuzzer ${CMAKE_BINARY_DIR}/bin/${name})
  set(includes "")
  foreach(dir ${ARG_INCLUDES})
    list(APPEND includes -I${dir})
  endforeach()
  set(libraries "")
  set(link_targets "")
  foreach(lib ${ARG_LINK})
    if(TARGET ${lib})
      list(APPEND libraries $<TARGET_FILE:${lib}>)
      list(APPEND link_targets ${lib})
    else()
      list(APPEND libraries ${lib})
    endif()
  endforeach()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_custom_command(
    OUTPUT ${fuzzer}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bin
    COMMAND ${KORA_CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=all ${includes} ${ARG_SOURCES} ${libraries}
            -Wl,-rpath,${CMAKE_BINARY_DIR}/bin -o ${fuzzer}
    DEPENDS ${ARG_SOURCES} ${headers} ${link_targets}
    COMMENT "Building the libFuzzer target ${name} with clang++"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${fuzzer})
  if(KORA_BUILD_TESTS AND ARG_CORPUS)
    set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}_work)
    file(MAKE_DIRECTORY ${work})
    add_test(NAME ${name}_short
             COMMAND ${fuzzer} -max_total_time=${ARG_SECONDS} -timeout=5 -print_final_stats=1
                     ${ARG_RUN_FLAGS} ${work} ${ARG_CORPUS})
    set_tests_properties(${name}_short PROPERTIES TIMEOUT 120)
  endif()
endfunction()
