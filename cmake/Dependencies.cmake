# Third-party libraries, all from Debian packages (scripts/debian-packages.txt).
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(ENET REQUIRED IMPORTED_TARGET libenet)
pkg_check_modules(HIREDIS REQUIRED IMPORTED_TARGET hiredis)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
find_package(Threads REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(box2d REQUIRED)

# msgpack-cxx is header-only; its CMake package pulls in Boost, so only its headers are used.
find_path(MSGPACK_INCLUDE_DIR msgpack.hpp REQUIRED)
add_library(bb_msgpack INTERFACE)
target_include_directories(bb_msgpack SYSTEM INTERFACE ${MSGPACK_INCLUDE_DIR})
target_compile_definitions(bb_msgpack INTERFACE MSGPACK_NO_BOOST)

# cpp-httplib is header-only too; it serves the local fakes of the tests and nothing in the game.
find_path(HTTPLIB_INCLUDE_DIR httplib.h REQUIRED)
add_library(bb_httplib INTERFACE)
target_include_directories(bb_httplib SYSTEM INTERFACE ${HTTPLIB_INCLUDE_DIR})
# Debian builds it as a library with TLS and compression on; its pkg-config file carries the matching defines.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(bb_httplib INTERFACE PkgConfig::HTTPLIB Threads::Threads)

# Dear ImGui's SDL_Renderer backend is not in libimgui.a; Debian ships its source as an example.
set(IMGUI_BACKEND_DIR /usr/share/doc/libimgui-dev/examples/backends)
add_library(bb_imgui STATIC ${IMGUI_BACKEND_DIR}/imgui_impl_sdlrenderer.cpp)
target_include_directories(bb_imgui SYSTEM PUBLIC /usr/include/imgui/backends)
target_link_libraries(bb_imgui PUBLIC PkgConfig::IMGUI PkgConfig::SDL2)

if(BB_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(BB_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
