# Desktop integration, the installed documents and the Debian package.

set(SLIME_APP_ID "org.slimedungeon.SlimeDungeon" CACHE STRING "Reverse-DNS id of the desktop entry and the AppStream data")
set(SLIME_PACKAGE_MAINTAINER "Slime Dungeon developers <slime-dungeon@example.org>" CACHE STRING
  "Maintainer of the Debian package")
set(SLIME_SCREENSHOT_URL "https://example.org/slime-dungeon/screenshots/first-floor.png" CACHE STRING
  "Where the screenshot made by the screenshot target is published")
# The date of this release, for the AppStream data, the changelog and the manual page.
set(SLIME_RELEASE_DATE "2027-01-03")
set(SLIME_RELEASE_DATE_RFC2822 "Sun, 03 Jan 2027 12:00:00 +0000")

set(pkg ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_CURRENT_LIST_DIR}/app.desktop.in ${pkg}/${SLIME_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/app.metainfo.xml.in ${pkg}/${SLIME_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${pkg}/changelog @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/slime-dungeon.6 ${pkg}/slime-dungeon.6 @ONLY)

# The icon is the game's own slime: the SVG as it is, and PNGs drawn from it by the game's loader.
add_executable(svg_to_png ${CMAKE_SOURCE_DIR}/tools/icon/svg_to_png.cpp)
target_link_libraries(svg_to_png PRIVATE SDL2::SDL2 SDL2_image::SDL2_image)
set(icon_svg ${CMAKE_SOURCE_DIR}/data/Art/slime.svg)
set(icon_pngs)
foreach(size 48 64 128 256)
  set(png ${pkg}/icons/hicolor/${size}x${size}/apps/slime-dungeon.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${pkg}/icons/hicolor/${size}x${size}/apps
    COMMAND svg_to_png ${icon_svg} ${size} ${png}
    DEPENDS svg_to_png ${icon_svg} VERBATIM)
  list(APPEND icon_pngs ${png})
endforeach()
# Debian wants its documents compressed, without a time stamp.
set(gzipped ${pkg}/changelog.gz ${pkg}/slime-dungeon.6.gz)
foreach(doc changelog slime-dungeon.6)
  add_custom_command(OUTPUT ${pkg}/${doc}.gz
    COMMAND gzip -9nkf ${pkg}/${doc}
    DEPENDS ${pkg}/${doc} VERBATIM)
endforeach()
add_custom_target(desktop_files ALL DEPENDS ${icon_pngs} ${gzipped})

install(FILES ${pkg}/${SLIME_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${pkg}/${SLIME_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME slime-dungeon.svg)
install(DIRECTORY ${pkg}/icons DESTINATION ${CMAKE_INSTALL_DATADIR})
install(FILES ${pkg}/slime-dungeon.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${pkg}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/slime-dungeon)

# Debian keeps games in /usr/games: the binary stays in bin/ and is reached from there too.
file(RELATIVE_PATH bin_from_games ${CMAKE_INSTALL_PREFIX}/games
  ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/slime-dungeon)
file(MAKE_DIRECTORY ${pkg}/games)
file(CREATE_LINK ${bin_from_games} ${pkg}/games/slime-dungeon SYMBOLIC)
install(FILES ${pkg}/games/slime-dungeon DESTINATION games)

# The AppStream screenshot, made by the game itself (offscreen, seeded: the same picture every time).
set(shots ${CMAKE_BINARY_DIR}/screenshots)
add_custom_command(OUTPUT ${shots}/first-floor.png
  COMMAND ${CMAKE_COMMAND} -E remove_directory ${shots}/data
  COMMAND $<TARGET_FILE:slime-dungeon> --seed 1 --plain --data-dir ${shots}/data
    --script ${CMAKE_CURRENT_LIST_DIR}/screenshot.txt > ${shots}/setup.log
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
    $<TARGET_FILE:slime-dungeon> --load --seed 1 --size 1280x720 --frames 30
    --data-dir ${shots}/data --screenshot ${shots}/first-floor.png
  DEPENDS slime-dungeon ${CMAKE_CURRENT_LIST_DIR}/screenshot.txt VERBATIM)
add_custom_target(screenshot DEPENDS ${shots}/first-floor.png)

# make package: a .deb installed under /usr. Its libraries' packages come from
# dpkg-shlibdeps (the SDL runtime, never -dev); a Chinese font is needed to read it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME slime-dungeon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${SLIME_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "2D slime dungeon game, in Chinese")
set(CPACK_PACKAGE_DESCRIPTION "You are a slime descending a dungeon of 9 x 9 floors: touch a monster
to start an automatic battle, win levels, skills, talents and relics, and
take the crown of the demon king on floor 25. Idle hunting can play a floor
by itself. All of the game's text is in Chinese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-noto-cjk, fontconfig")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)

# The desktop entry and the AppStream data pass their validators (skipped where those are missing).
add_test(NAME DesktopFilesValid COMMAND sh -c
  "command -v desktop-file-validate >/dev/null && command -v appstreamcli >/dev/null || exit 77; \
   desktop-file-validate '${pkg}/${SLIME_APP_ID}.desktop' && \
   appstreamcli validate --no-net '${pkg}/${SLIME_APP_ID}.metainfo.xml'")
set_tests_properties(DesktopFilesValid PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)

# The package as make package builds it, judged by lintian (skipped where it is missing).
add_test(NAME PackageLintClean COMMAND ${CMAKE_SOURCE_DIR}/scripts/package-lint.sh ${CMAKE_BINARY_DIR})
# Both this and InstalledTreeRuns write the build's install manifest.
set_tests_properties(PackageLintClean PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 RESOURCE_LOCK install_manifest)
