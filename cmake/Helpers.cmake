# Sources are picked up by folder, so adding a file never needs an edit here.
macro(ddz_glob var)
  file(GLOB ${var} CONFIGURE_DEPENDS ${ARGN})
endmacro()

# One GoogleTest program per folder of tests; every case becomes a ctest test with a label.
function(ddz_add_gtest name label)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  # Tests may run a real HTTP peer, so every test program can use cpp-httplib.
  target_link_libraries(${name} PRIVATE ${T_LIBS} PkgConfig::HTTPLIB GTest::gmock GTest::gtest_main)
  target_compile_options(${name} PRIVATE ${DDZ_WARNINGS})
  # Test sources share fixtures as "tests/unit/<layer>/X.h"; the tests folder is all a
  # test program sees of the source tree besides the headers of what it links.
  set(tests_stage ${CMAKE_BINARY_DIR}/include/tests)
  if(NOT EXISTS ${tests_stage}/tests)
    file(MAKE_DIRECTORY ${tests_stage})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/tests ${tests_stage}/tests SYMBOLIC)
  endif()
  target_include_directories(${name} PRIVATE ${tests_stage})
  target_compile_definitions(${name} PRIVATE DDZ_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             DDZ_BUILD_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${label}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60)
endfunction()

# Headers are seen through a staging folder per target (build/include/<target>), which
# holds a link for each of the target's own headers at its include path ("logic/X.h",
# "engine/gfx/X.h"). A target that links another gets the other's folder, and so its
# headers and nothing else: no folder of the source tree is on any include path.
# `root` is the folder include paths start from; `patterns` are globs below it.
function(ddz_stage_headers target root)
  set(stage ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${stage})
  file(MAKE_DIRECTORY ${stage})
  set(patterns "")
  foreach(p ${ARGN})
    list(APPEND patterns ${root}/${p})
  endforeach()
  file(GLOB headers CONFIGURE_DEPENDS ${patterns})
  foreach(header ${headers})
    file(RELATIVE_PATH relative ${root} ${header})
    get_filename_component(folder ${stage}/${relative} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${header} ${stage}/${relative} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${stage})
  else()
    target_include_directories(${target} PUBLIC ${stage})
  endif()
endfunction()

# A layer library: static when its folder has sources, an interface library otherwise,
# so a layer can exist (and be linked) before its first file does. Its headers are the
# .h files beside its sources' patterns, included from Classes/ for the client's layers
# ("logic/X.h") and from the source tree for the others ("engine/core/X.h").
function(ddz_layer name)
  cmake_parse_arguments(L "" "" "SOURCES;INCLUDE;DEPS" ${ARGN})
  if(L_INCLUDE)
    message(FATAL_ERROR "ddz_layer(${name}): INCLUDE is not used; a layer's headers are staged")
  endif()
  set(patterns "")
  set(header_patterns "")
  foreach(p ${L_SOURCES})
    list(APPEND patterns ${CMAKE_SOURCE_DIR}/${p})
    string(REGEX REPLACE "\\.cpp$" ".h" h ${p})
    list(APPEND header_patterns ${h})
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  if(sources)
    add_library(${name} STATIC ${sources})
    target_compile_options(${name} PRIVATE ${DDZ_WARNINGS})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  set(root ${CMAKE_SOURCE_DIR})
  list(GET L_SOURCES 0 first)
  if(first MATCHES "^Classes/")
    set(root ${CMAKE_SOURCE_DIR}/Classes)
  endif()
  set(relative_patterns "")
  foreach(h ${header_patterns})
    file(RELATIVE_PATH r ${root} ${CMAKE_SOURCE_DIR}/${h})
    list(APPEND relative_patterns ${r})
  endforeach()
  ddz_stage_headers(${name} ${root} ${relative_patterns})
  if(L_DEPS)
    target_link_libraries(${name} ${scope} ${L_DEPS})
  endif()
endfunction()
