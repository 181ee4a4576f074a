# The Debian package's build (VORMELIN_DEBIAN_LAYOUT=ON, the preset `deb`):
# Debian's places for a game (packaging/install.cmake) and Debian's
# hardening flags as dpkg-buildflags gives them (fortified functions, stack
# protector, read-only relocations bound at start), the flags debhelper
# builds every package with.
option(VORMELIN_DEBIAN_LAYOUT "Install in Debian's places for a game (games/, sbin/, share/games/) and make a .deb" OFF)
if(VORMELIN_DEBIAN_LAYOUT)
  find_program(DPKG_BUILDFLAGS_PROGRAM dpkg-buildflags REQUIRED)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${DPKG_BUILDFLAGS_PROGRAM} --get ${kind}
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(DEBIAN_${kind} "${flags}")
  endforeach()
  string(APPEND CMAKE_CXX_FLAGS " ${DEBIAN_CPPFLAGS} ${DEBIAN_CXXFLAGS}")
  string(APPEND CMAKE_EXE_LINKER_FLAGS " ${DEBIAN_LDFLAGS}")
endif()
