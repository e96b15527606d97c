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
  target_compile_definitions(${name} PRIVATE DDZ_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             DDZ_BUILD_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${label}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60)
endfunction()

# A layer library: static when its folder has sources, an interface library otherwise,
# so a layer can exist (and be linked) before its first file does.
function(ddz_layer name)
  cmake_parse_arguments(L "" "" "SOURCES;INCLUDE;DEPS" ${ARGN})
  set(patterns "")
  foreach(p ${L_SOURCES})
    list(APPEND patterns ${CMAKE_SOURCE_DIR}/${p})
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
  if(L_INCLUDE)
    target_include_directories(${name} ${scope} ${L_INCLUDE})
  endif()
  if(L_DEPS)
    target_link_libraries(${name} ${scope} ${L_DEPS})
  endif()
endfunction()
