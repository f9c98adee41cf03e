# The Debian package (tools/package): cpack -G DEB after a build with MAGBEADS_PACKAGE=ON and the
# prefix /usr. Besides the game, its data, desktop entry and icon it installs the man page, made by
# help2man from the game's own --help and --version so that the two cannot drift, the AppStream
# metainfo, the copyright file and the changelog.
option(MAGBEADS_PACKAGE "Install the man page, metainfo and documents of the Debian package" OFF)
if(NOT MAGBEADS_PACKAGE)
  return()
endif()

# A packaged game reads only the data it installed, never the source tree's.
get_target_property(app_definitions magbeads_app COMPILE_DEFINITIONS)
list(FILTER app_definitions EXCLUDE REGEX "^MAGBEADS_SOURCE_ASSETS=")
set_target_properties(magbeads_app PROPERTIES COMPILE_DEFINITIONS "${app_definitions}")

find_program(MAGBEADS_HELP2MAN help2man REQUIRED)
find_program(MAGBEADS_GZIP gzip REQUIRED)
set(pkg ${CMAKE_BINARY_DIR}/packaging)
# A cross build runs the game it made through the emulator.
set(game_here "$<TARGET_FILE:magbeads>")
if(CMAKE_CROSSCOMPILING_EMULATOR)
  set(game_here "${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:magbeads>")
endif()
add_custom_command(OUTPUT ${pkg}/magbeads.6.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${pkg}
  COMMAND ${MAGBEADS_HELP2MAN} --section=6 --no-info --name "a magnet bead puzzle"
          --output ${pkg}/magbeads.6 ${game_here}
  COMMAND ${MAGBEADS_GZIP} -9nf ${pkg}/magbeads.6
  DEPENDS magbeads VERBATIM)
# Debian's changelog of a native package, dated by SOURCE_DATE_EPOCH when set (tools/package sets
# the last commit's time) so that rebuilds are alike.
string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${pkg}/changelog @ONLY)
add_custom_command(OUTPUT ${pkg}/changelog.gz
  COMMAND ${MAGBEADS_GZIP} -9nkf ${pkg}/changelog
  DEPENDS ${pkg}/changelog VERBATIM)
add_custom_target(magbeads_package_files ALL DEPENDS ${pkg}/magbeads.6.gz ${pkg}/changelog.gz)

install(FILES ${pkg}/magbeads.6.gz DESTINATION share/man/man6)
install(FILES packaging/io.github.magbeads.metainfo.xml DESTINATION share/metainfo)
install(FILES packaging/copyright ${pkg}/changelog.gz DESTINATION share/doc/magbeads)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME magbeads)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "magbeads developers <maintainers@magbeads.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "physics puzzle: carry magnetic beads to their homes")
set(CPACK_PACKAGE_DESCRIPTION
  "Drag a magnet tube over a board of small beads, pull in the beads of one
colour and carry them into their home compartments. Seventy levels, skins
and bonus levels, with real rigid-body physics; made for phones, played
with a mouse or a touch screen.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/magbeads/magbeads")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Opened at run time, so no library dependency names them: the text's font, and the GL loader
# through which SDL reaches the system's GL driver.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1")
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
endif()
# The game is stripped; its symbols go to magbeads-dbgsym, split by the target's own binutils.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_OBJCOPY_EXECUTABLE ${CMAKE_OBJCOPY})
set(CPACK_READELF_EXECUTABLE ${CMAKE_READELF})
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
