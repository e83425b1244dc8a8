# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Pictures are drawn as SVG and shipped as PNG, rendered at build time by render-picture
# (resources/render-picture.cpp, on Qt's own SVG renderer).

# korvane_render_picture(<drawing.svg> <size> <picture.png>)
# Renders the drawing into a <size> x <size> PNG whenever the drawing or the renderer changes.
# A target must list <picture.png> among its sources or DEPENDS for the rule to run.
# The rule makes the picture's folder itself: Ninja would, but the Makefile generators do not.
function(korvane_render_picture drawing size picture)
    cmake_path(GET picture PARENT_PATH folder)
    add_custom_command(OUTPUT ${picture}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND render-picture ${drawing} ${size} ${picture}
        DEPENDS render-picture ${drawing}
        COMMENT "Rendering ${size} x ${size} ${picture}"
        VERBATIM)
endfunction()
