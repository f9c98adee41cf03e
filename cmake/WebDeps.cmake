# The libraries a browser build links, built for WebAssembly by tools/web into MAGBEADS_WEB_DEPS
# and named as the desktop build's package look-ups name them, so every layer links unchanged.
set(deps ${MAGBEADS_WEB_DEPS})
add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET INTERFACE ${deps}/bullet/include)
target_link_libraries(PkgConfig::BULLET INTERFACE
  ${deps}/bullet/lib/libBulletDynamics.a ${deps}/bullet/lib/libBulletCollision.a
  ${deps}/bullet/lib/libLinearMath.a)
add_library(PkgConfig::SQLITE3 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SQLITE3 INTERFACE ${deps}/sqlite)
target_link_libraries(PkgConfig::SQLITE3 INTERFACE ${deps}/sqlite/libsqlite3.a)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${deps}/json)
# The game runs on one thread; nothing to link.
add_library(Threads::Threads INTERFACE IMPORTED)
# The physics solver's plain float path: no SIMD assumed of the browser.
add_compile_definitions(MAGBEADS_PORTABLE_LANES)
# C++20 pieces the toolchain's standard library does not have yet.
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/cmake/web/StdCompat.h")
