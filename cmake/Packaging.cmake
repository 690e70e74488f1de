# The Debian package (scripts/package.sh): the three programs, the printing module, the skins
# and the font set in /usr/lib/korvelind, read-only; launchers on the PATH; menu entries, icons
# and AppStream metadata where desktops look for them. Each user's data lives in their own
# data folder (src/core/ProgramFolder), so removing or purging the package leaves it.

set(KORVELIND_PACKAGE_VERSION ${PROJECT_VERSION} CACHE STRING "Version of the Debian package")
# scripts/package.sh builds what the package holds; packing a build with tests must not build
# every test first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
set(KORVELIND_LIB lib/korvelind)
set(KORVELIND_PACKAGE_STAGE ${CMAKE_BINARY_DIR}/package-files)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS Korvelind Korvelindupdate Emblavor RUNTIME DESTINATION ${KORVELIND_LIB})
# The module calls no C library function itself; named, it says which C library it runs with.
target_link_options(KorvelindPrinting PRIVATE LINKER:--no-as-needed)
target_link_libraries(KorvelindPrinting PRIVATE c)
install(TARGETS KorvelindPrinting LIBRARY DESTINATION ${KORVELIND_LIB}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(GLOB KORVELIND_SHIPPED_SKINS ${PROJECT_SOURCE_DIR}/assets/skins/*.skn)
install(FILES ${KORVELIND_SHIPPED_SKINS} ${PROJECT_SOURCE_DIR}/assets/fonts/fonts.conf
        DESTINATION ${KORVELIND_LIB})

# Launchers: links into the program files, so each program finds its folder through
# /proc/self/exe. The updater is started by Korvelind alone and has none.
file(MAKE_DIRECTORY ${KORVELIND_PACKAGE_STAGE}/bin)
file(CREATE_LINK ../${KORVELIND_LIB}/Korvelind ${KORVELIND_PACKAGE_STAGE}/bin/korvelind SYMBOLIC)
file(CREATE_LINK ../${KORVELIND_LIB}/Emblavor ${KORVELIND_PACKAGE_STAGE}/bin/emblavor SYMBOLIC)
install(FILES ${KORVELIND_PACKAGE_STAGE}/bin/korvelind ${KORVELIND_PACKAGE_STAGE}/bin/emblavor
        DESTINATION bin)

set(assets ${PROJECT_SOURCE_DIR}/assets)
install(FILES ${assets}/desktop/org.korvelind.Korvelind.desktop
              ${assets}/desktop/org.korvelind.Emblavor.desktop
        DESTINATION share/applications)
configure_file(${assets}/desktop/org.korvelind.Korvelind.metainfo.xml
               ${KORVELIND_PACKAGE_STAGE}/org.korvelind.Korvelind.metainfo.xml @ONLY)
install(FILES ${KORVELIND_PACKAGE_STAGE}/org.korvelind.Korvelind.metainfo.xml
        DESTINATION share/metainfo)
foreach(program Korvelind Emblavor)
  string(TOLOWER ${program} icon)
  install(FILES ${assets}/icons/${icon}.svg DESTINATION share/icons/hicolor/scalable/apps
          RENAME org.korvelind.${program}.svg)
  file(GLOB sizes RELATIVE ${assets}/icons/png ${assets}/icons/png/*)
  foreach(size ${sizes})
    install(FILES ${assets}/icons/png/${size}/${icon}.png
            DESTINATION share/icons/hicolor/${size}/apps RENAME org.korvelind.${program}.png)
  endforeach()
endforeach()

# Debian's documentation files: the copyright and the changelog, compressed as policy asks.
configure_file(${assets}/package/changelog.in ${KORVELIND_PACKAGE_STAGE}/changelog @ONLY)
add_custom_command(OUTPUT ${KORVELIND_PACKAGE_STAGE}/changelog.gz
  COMMAND gzip -9nf -k ${KORVELIND_PACKAGE_STAGE}/changelog
  DEPENDS ${KORVELIND_PACKAGE_STAGE}/changelog)
add_custom_target(korvelind_package_changelog ALL DEPENDS ${KORVELIND_PACKAGE_STAGE}/changelog.gz)
install(FILES ${assets}/package/copyright ${KORVELIND_PACKAGE_STAGE}/changelog.gz
        DESTINATION share/doc/korvelind)

# description.txt: the synopsis on its first line, the long description below it.
file(READ ${assets}/package/description.txt description)
string(FIND "${description}" "\n" first_break)
math(EXPR rest "${first_break} + 1")
string(SUBSTRING "${description}" 0 ${first_break} summary)
string(SUBSTRING "${description}" ${rest} -1 long_description)
string(STRIP "${long_description}" long_description)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvelind)
set(CPACK_PACKAGE_VERSION ${KORVELIND_PACKAGE_VERSION})
set(CPACK_PACKAGE_CONTACT "Korvelind developers <korvelind@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${summary})
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${long_description}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_VERSION ${KORVELIND_PACKAGE_VERSION})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beyond the libraries the binaries link: libcurl is loaded on the first HTTP call, libpq on
# the first connection to a shared database, Qt's SQLite driver as a plugin; the fonts the font set names; Qt's Persian translations;
# xdg-open for links, documents and a downloaded package.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libcurl4, libpq5, libqt6sql6-sqlite, fonts-farsiweb, fonts-noto-core, fonts-dejavu-core, fonts-urw-base35, qt6-translations-l10n, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "pkexec")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
include(CPack)
