# What the Debian package installs, from this build (scripts/package.sh runs CPack over it):
#   /usr/lib/orvanta/bin   the main program, its companion beside it and the card simulator
#   /usr/lib/orvanta       the progress-window library (the programs look one folder up)
#   /usr/bin               orvanta (a link to the main program) and orvanta-site
#   /usr/lib/orvanta       also the kiosk session's scripts (its X server, its end)
#   /usr/share/orvanta     a first site's settings and the SQL the databases are made from (the
#                          programs carry it too)
#   /lib/systemd/system, /usr/lib/sysusers.d, /usr/lib/tmpfiles.d   the kiosk session's services,
#                          its user and its site folder
#   /usr/share/doc/orvanta the README, the copyright and the change log
include(GNUInstallDirs)
set(ORVANTA_LIB_DIR lib/orvanta)
install(TARGETS Orvanta OrvantaService RUNTIME DESTINATION ${ORVANTA_LIB_DIR}/bin)
install(TARGETS OrvantaCardSimulator LIBRARY DESTINATION ${ORVANTA_LIB_DIR}/bin)
install(TARGETS Gaugel LIBRARY DESTINATION ${ORVANTA_LIB_DIR})
install(TARGETS orvanta-site RUNTIME DESTINATION bin)
install(CODE "file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
file(CREATE_LINK ../${ORVANTA_LIB_DIR}/bin/Orvanta \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/orvanta\" SYMBOLIC)")
install(PROGRAMS packaging/orvanta-xserver packaging/orvanta-xserver-ready packaging/orvanta-kiosk-ended
        DESTINATION ${ORVANTA_LIB_DIR})
install(FILES packaging/Orvanta.dat DESTINATION share/orvanta)
install(DIRECTORY db/main db/admin db/updates DESTINATION share/orvanta/db)
install(FILES packaging/orvanta-kiosk.service packaging/orvanta-xserver.service packaging/orvanta-kiosk-failed.service
        DESTINATION /lib/systemd/system)
install(FILES packaging/orvanta.sysusers DESTINATION lib/sysusers.d RENAME orvanta.conf)
install(FILES packaging/orvanta.tmpfiles DESTINATION lib/tmpfiles.d RENAME orvanta.conf)
install(FILES packaging/copyright README.md DESTINATION share/doc/orvanta)
# Manual pages and the change log, compressed as Debian keeps them (no time stamp inside).
foreach(page orvanta.1 orvanta-site.1)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/${page}.gz
                     COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/${page} > ${CMAKE_BINARY_DIR}/packaging/${page}.gz
                     DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${page})
  list(APPEND ORVANTA_MAN_PAGES ${CMAKE_BINARY_DIR}/packaging/${page}.gz)
endforeach()
add_custom_target(orvanta_man_pages ALL DEPENDS ${ORVANTA_MAN_PAGES})
install(FILES ${ORVANTA_MAN_PAGES} DESTINATION share/man/man1)
# Debian keeps a package's change log compressed, without a time stamp in the archive (a package
# with a Debian revision names it changelog.Debian).
set(ORVANTA_CHANGELOG ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz)
configure_file(packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${ORVANTA_CHANGELOG}
                   COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/packaging/changelog > ${ORVANTA_CHANGELOG}
                   DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog)
add_custom_target(orvanta_changelog ALL DEPENDS ${ORVANTA_CHANGELOG})
install(FILES ${ORVANTA_CHANGELOG} DESTINATION share/doc/orvanta)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvanta)
set(CPACK_PACKAGE_VERSION ${ORVANTA_VERSION})
# The package's Debian revision: orvanta_0.1-1 is the first package of Orvanta 0.1.
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ORVANTA_DEBIAN_REVISION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Orvanta developers <developers@orvanta.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "touch-screen ordering and point of sale for delis and cafés")
# The long description, below the summary line (CPack indents each line).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Orvanta takes orders at a self-service kiosk and at the counter, shows them
to the kitchen and the staff, takes payment, prints receipts, tickets and
labels, closes shifts and days and exchanges files with head office.
.
The package runs a till as a kiosk session: an X server with Orvanta and its
companion and nothing else, started at boot and again after a crash.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://orvanta.example.org/")
# Libraries come from dpkg-shlibdeps; what is loaded at run time or run is named here: Qt's X11
# platform and database driver, the embedded Firebird engine, the fonts the screens draw in and
# the X server of the kiosk session, libcurl for sending files for review and libcrypto (libssl3)
# for hashing PINs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, libqt6sql6-ibase, firebird3.0-server-core, fonts-dejavu-core, xserver-xorg-core, xserver-xorg-input-libinput, x11-xserver-utils, xauth, systemd, libcurl4, libssl3")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_SOURCE_DIR}/packaging/postinst ${CMAKE_SOURCE_DIR}/packaging/prerm ${CMAKE_SOURCE_DIR}/packaging/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
