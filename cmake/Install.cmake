# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The installed layout, for one user (scripts/install.sh installs into ~/.local):
#   P/lib/korvane-light/korvane-light, Korvane  side by side: Korvane writes its reports beside
#                                               itself and the window reads them from its own
#                                               folder, so that folder is the user's
#   P/bin/korvane-light                         a relative symbolic link to the program
#   P/share/applications/korvane-light.desktop  the menu entry; Exec= the link above
#   P/share/icons/hicolor/scalable/apps/korvane-light.svg, .../48x48/apps/korvane-light.png
#   P/share/metainfo/korvane-light.metainfo.xml AppStream metadata
# cmake --install build --prefix P writes it all and lists every file in install_manifest.txt.

set(KORVANE_LIGHT_HOMEPAGE "https://korvane-light.example.org" CACHE STRING
    "Project home page; the AppStream screenshot is docs/screenshot.png under it")
# The project's licence, by its SPDX name, for AppStream; LICENSE holds its text.
set(KORVANE_LIGHT_LICENSE "GPL-3.0-or-later")

# A folder of its own under lib/, whatever the platform's library folder is called: the scripts
# find the program there.
set(korvane_program_dir lib/korvane-light)
set(korvane_desktop_dir ${CMAKE_INSTALL_DATADIR}/applications)
set(korvane_icon_dir ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

install(TARGETS korvane-light Korvane RUNTIME DESTINATION ${korvane_program_dir})
install(FILES ${PROJECT_SOURCE_DIR}/resources/pictures/mainicon.svg
    DESTINATION ${korvane_icon_dir}/scalable/apps RENAME korvane-light.svg)
install(FILES ${KORVANE_APP_ICON_PNG}
    DESTINATION ${korvane_icon_dir}/48x48/apps RENAME korvane-light.png)

configure_file(${PROJECT_SOURCE_DIR}/resources/desktop/korvane-light.metainfo.xml.in
    ${PROJECT_BINARY_DIR}/korvane-light.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/korvane-light.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The link and the menu entry name the installed program, whose path is known only when
# installing (cmake --install --prefix).
install(CODE "
    set(korvane_program_dir \"${korvane_program_dir}\")
    set(korvane_bin_dir \"${CMAKE_INSTALL_BINDIR}\")
    set(korvane_desktop_dir \"${korvane_desktop_dir}\")
    set(korvane_desktop_template \"${PROJECT_SOURCE_DIR}/resources/desktop/korvane-light.desktop.in\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/InstallLinkAndEntry.cmake\")
")
