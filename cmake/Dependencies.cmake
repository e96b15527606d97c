# Every library comes from Debian's packages (the Makefile installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(ZLIB REQUIRED)
pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
# Debian ships cpp-httplib compiled, with its own defines: always use it through pkg-config.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)
add_library(ddz::rapidjson INTERFACE IMPORTED)
target_include_directories(ddz::rapidjson INTERFACE ${RAPIDJSON_INCLUDE_DIR})

if(DDZ_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(DDZ_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# The graphics layer of the engine (never linked below the user interface).
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
