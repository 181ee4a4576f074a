# What `cmake --install` puts where, the manual pages, and the two release
# packages CPack makes from it (`cmake --build BUILD --target package`).
#
# Two layouts:
#  - a prefix of its own (the default; the release tarball
#    vormelin-VERSION-linux-x86_64.tar.gz): the door, vormsysop and vormdict
#    in bin/, the sample door files in share/vormelin/ (a door directory is
#    laid out by copying it, see docs/SYSOP.md), the guide, the licence, the
#    changelog and the nightly-work samples in share/doc/vormelin/, the
#    manual pages in share/man/;
#  - Debian's (VORMELIN_DEBIAN_LAYOUT=ON, the package vormelin_VERSION_amd64.deb):
#    /usr/games/vormelin, /usr/sbin/vormsysop, /usr/bin/vormdict, the sample
#    door files in /usr/share/games/vormelin/, and in /usr/share/doc/vormelin/
#    the copyright file and changelog.gz in the places of LICENSE and
#    CHANGELOG.md.
include(GNUInstallDirs)
if(VORMELIN_DEBIAN_LAYOUT)
  set(VORMELIN_DOOR_DIR games)
  set(VORMELIN_SYSOP_DIR ${CMAKE_INSTALL_SBINDIR})
  set(VORMELIN_SAMPLE_DIR ${CMAKE_INSTALL_DATAROOTDIR}/games/vormelin)
else()
  set(VORMELIN_DOOR_DIR ${CMAKE_INSTALL_BINDIR})
  set(VORMELIN_SYSOP_DIR ${CMAKE_INSTALL_BINDIR})
  set(VORMELIN_SAMPLE_DIR ${CMAKE_INSTALL_DATADIR}/vormelin)
endif()
set(VORMELIN_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(VORMELIN_MAINTAINER "The VORMELIN developers <vormelin@example.org>")

install(TARGETS vormelin RUNTIME DESTINATION ${VORMELIN_DOOR_DIR})
if(TARGET vormdict)
  install(TARGETS vormdict RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET vormsysop)
  install(TARGETS vormsysop RUNTIME DESTINATION ${VORMELIN_SYSOP_DIR})
endif()
# The sample door files: configuration, art, help, word lists and
# vormelin.ini.sample.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${VORMELIN_SAMPLE_DIR})
# The copyright file names every licence: MIT for the door's own work,
# SCOWL's for the sample word lists.
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/SYSOP.md ${VORMELIN_PACKAGING_DIR}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The nightly work without a BBS event (vormsysop robots, then bulletin):
# a systemd service and timer and a cron.d line, naming vormsysop where this
# build installs it.
set(VORMELIN_VORMSYSOP_PATH ${CMAKE_INSTALL_PREFIX}/${VORMELIN_SYSOP_DIR}/vormsysop)
foreach(sample vormelin-nightly.service vormelin-nightly.timer vormelin.cron)
  configure_file(${VORMELIN_PACKAGING_DIR}/${sample}.in ${PROJECT_BINARY_DIR}/examples/${sample} @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/examples/${sample} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
endforeach()

if(VORMELIN_DEBIAN_LAYOUT)
  # Debian keeps the licences in the copyright file alone, and the
  # changelog in its own form, compressed (-n leaves the time out of the
  # gzip header, so the same sources make the same package).
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz
    COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/CHANGELOG.md -DOUT=${PROJECT_BINARY_DIR}/changelog
            "-DMAINTAINER=${VORMELIN_MAINTAINER}" -P ${VORMELIN_PACKAGING_DIR}/debian_changelog.cmake
    COMMAND gzip -9nf ${PROJECT_BINARY_DIR}/changelog
    DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${VORMELIN_PACKAGING_DIR}/debian_changelog.cmake VERBATIM)
  add_custom_target(vormelin_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz)
  install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${VORMELIN_PACKAGING_DIR}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
          RENAME vormelin)
else()
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# Manual pages: vormelin(6), vormsysop(8), vormdict(1), each from one scdoc
# source in docs/man/ (the version filled in), compressed as Debian keeps
# them. AUTO (the default) makes them when scdoc is installed, ON requires
# it, OFF leaves them out.
set(VORMELIN_MANPAGES ${VORMELIN_PARTS_DEFAULT} CACHE STRING "Make the manual pages: AUTO (when scdoc is installed), ON or OFF")
set_property(CACHE VORMELIN_MANPAGES PROPERTY STRINGS AUTO ON OFF)
set(VORMELIN_BUILD_MANPAGES OFF)
if(VORMELIN_MANPAGES)  # AUTO or ON
  if(VORMELIN_MANPAGES STREQUAL "AUTO")
    find_program(SCDOC_PROGRAM scdoc)
    if(SCDOC_PROGRAM)
      set(VORMELIN_BUILD_MANPAGES ON)
    else()
      message(STATUS "scdoc is not installed: the manual pages are left out (VORMELIN_MANPAGES=AUTO; ON requires it)")
    endif()
  else()
    find_program(SCDOC_PROGRAM scdoc REQUIRED)
    set(VORMELIN_BUILD_MANPAGES ON)
  endif()
endif()
if(VORMELIN_BUILD_MANPAGES)
  set(pages)
  foreach(page vormelin.6 vormsysop.8 vormdict.1)
    string(REGEX MATCH "[0-9]$" section ${page})
    set(source ${PROJECT_BINARY_DIR}/man/${page}.scd)
    set(out ${PROJECT_BINARY_DIR}/man/${page})
    configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page}.scd ${source} @ONLY)
    add_custom_command(OUTPUT ${out}.gz
      COMMAND sh -c "\"$0\" < \"$1\" > \"$2\"" ${SCDOC_PROGRAM} ${source} ${out}
      COMMAND gzip -9nf ${out}
      DEPENDS ${source} VERBATIM)
    list(APPEND pages ${out}.gz)
    install(FILES ${out}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  endforeach()
  add_custom_target(vormelin_manpages ALL DEPENDS ${pages})
endif()

# The packages.
set(CPACK_PACKAGE_NAME vormelin)
set(CPACK_PACKAGE_VENDOR "The VORMELIN developers")
set(CPACK_PACKAGE_CONTACT ${VORMELIN_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "crossword tile door game for bulletin-board systems")
set(CPACK_PACKAGE_DESCRIPTION "VORMELIN is a door game for bulletin-board systems: a crossword tile
game on a 15 x 15 board for two to four players, one move per player per
day in each game. The BBS starts the door once per caller with the
caller's line on standard input and output and a drop file (DOOR.SYS,
DOOR32.SYS, DORINFOx.DEF, CHAIN.TXT or PCBOARD.SYS); every game is a file
in the door directory. Robot players fill in on quiet boards, and
vormsysop lists, checks and cleans up the games and writes score
bulletins. vormdict makes and checks word lists.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_SOURCE_GENERATOR "")
if(VORMELIN_DEBIAN_LAYOUT)
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The dependencies are the libraries the programs really link, as
  # dpkg-shlibdeps finds them (with VORMELIN_STATIC=OFF: the C library).
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
else()
  set(CPACK_GENERATOR TGZ)
  string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" VORMELIN_PLATFORM)
  set(CPACK_PACKAGE_FILE_NAME "vormelin-${PROJECT_VERSION}-${VORMELIN_PLATFORM}")
endif()
# Inside another project's build, the packages are that project's to make.
if(CMAKE_SOURCE_DIR STREQUAL PROJECT_SOURCE_DIR)
  include(CPack)
endif()
