# Installing the station like any packaged program: the programs in bin/, the
# shipped data in share/velk/ (laid out as the source tree's data/ folder, so
# one lookup serves both), a desktop entry with an icon drawn from the
# station's own symbols, a manual page made from the README, and a Debian
# package from CPack.
include(GNUInstallDirs)

# A program run from its build tree finds the source tree's data through a
# note beside it. The note is never installed, so an installed copy cannot
# wander into a source tree that happens to be still on the disk.
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/velk-build-data.txt" CONTENT "${CMAKE_SOURCE_DIR}/data\n")
foreach(velk_target velk velk_tests velk_sdl_tests velk_bench)
  if(TARGET ${velk_target})
    add_custom_command(TARGET ${velk_target} POST_BUILD
                       COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_BINARY_DIR}/velk-build-data.txt"
                               "$<TARGET_FILE_DIR:${velk_target}>/velk-build-data.txt")
  endif()
endforeach()

# The program looks for its data at ../share/velk beside itself.
file(RELATIVE_PATH velk_data_from_bin "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DATADIR}/velk")
if(NOT velk_data_from_bin STREQUAL "../share/velk")
  message(WARNING "The installed program looks for its data at ../share/velk beside itself, "
                  "but these install directories put it at ${velk_data_from_bin}; set VELK_DATA when running it.")
endif()

# The icon and the manual page are made at build time, from our own code and the README.
set(VELK_ICON_SIZES 64 128)
set(velk_made_files "")
foreach(size ${VELK_ICON_SIZES})
  add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/icons/${size}/velk.png"
                     COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/icons/${size}"
                     COMMAND velk_icon "${CMAKE_BINARY_DIR}/icons/${size}/velk.png" ${size}
                     DEPENDS velk_icon
                     COMMENT "Drawing the ${size} x ${size} icon")
  list(APPEND velk_made_files "${CMAKE_BINARY_DIR}/icons/${size}/velk.png")
endforeach()
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/velk.1"
                   COMMAND bash "${CMAKE_SOURCE_DIR}/tools/make_manpage.sh" "${CMAKE_SOURCE_DIR}/README.md"
                           "${PROJECT_VERSION}" "${CMAKE_BINARY_DIR}/velk.1"
                   DEPENDS "${CMAKE_SOURCE_DIR}/README.md" "${CMAKE_SOURCE_DIR}/tools/make_manpage.sh"
                   COMMENT "Making the manual page velk.1 from the README")
list(APPEND velk_made_files "${CMAKE_BINARY_DIR}/velk.1")
add_custom_target(velk_install_files ALL DEPENDS ${velk_made_files})

install(TARGETS velk velk_simtnc velk_mapgen RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
set(velk_share "${CMAKE_INSTALL_DATADIR}/velk")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/data/station" DESTINATION "${velk_share}")
# The world maps exist only after set-up made them; a build without them still
# installs and runs (the station asks for a map list then). The check is made
# when installing, since set-up makes the maps after the first configure.
install(DIRECTORY "${CMAKE_SOURCE_DIR}/data/generated" DESTINATION "${velk_share}" OPTIONAL
        PATTERN "*.tmp" EXCLUDE)
install(FILES "${CMAKE_SOURCE_DIR}/data/demo/demo.cap" DESTINATION "${velk_share}/demo")
install(FILES "${CMAKE_SOURCE_DIR}/data/velk.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
foreach(size ${VELK_ICON_SIZES})
  install(FILES "${CMAKE_BINARY_DIR}/icons/${size}/velk.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()
install(FILES "${CMAKE_BINARY_DIR}/velk.1" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${CMAKE_SOURCE_DIR}/README.md" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
# Where the map data comes from and under which licences (the city list is
# GeoNames' under CC BY, which asks for this credit).
install(FILES "${CMAKE_SOURCE_DIR}/data/copyright" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# The Debian package. The libraries come from dpkg-shlibdeps (in dpkg-dev,
# which build-essential brings); the console fonts are read at run time, so
# no library link shows them and they are named here.
set(CPACK_PACKAGE_NAME velk)
set(CPACK_PACKAGE_VENDOR "VELK")
set(CPACK_PACKAGE_CONTACT "VELK developers <velk@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "packet-radio position-reporting station")
set(CPACK_PACKAGE_DESCRIPTION
    "A station for one operator: it drives a TNC over a serial line, decodes what it hears, keeps tables of the stations heard, shows them on vector maps and in lists, and transmits its own position, beacon, messages and objects.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY velk)
set(CPACK_RESOURCE_FILE_README "${CMAKE_SOURCE_DIR}/README.md")
set(CPACK_STRIP_FILES TRUE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "console-setup-linux")
# GMT reads the GSHHG shorelines when the station makes the maps of the
# operator's own area; without them it runs on the maps it ships.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gmt, gmt-gshhg-full, gmt-gshhg-high")
include(CPack)
