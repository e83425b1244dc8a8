#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Prints every text korvane-light's window shows, as AT-SPI gives it to a screen reader: the
# window's title, then each showing control's name, description and text, one per line, so that
# a test can look for a word anywhere on screen.
#
# usage: read-every-text.py TITLE
# The program must run on this session's accessibility bus with its window TITLE shown.
# Debian's python3-pyatspi, in Debian's /usr/bin/python3.
import sys
import time

import pyatspi

APP = "korvane-light"


def find(parent, name, what, timeout=30):
    deadline = time.time() + timeout
    while time.time() < deadline:
        for child in parent:
            if child is not None and child.name == name:
                return child
        time.sleep(0.2)
    sys.exit("read-every-text: no %s %r" % (what, name))


def text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return ""


def read(node):
    for child in node:
        if child is None or not child.getState().contains(pyatspi.STATE_SHOWING):
            continue
        for said in (child.name, child.description, text_of(child)):
            if said.strip():
                print(child.getRoleName() + ": " + said.replace("\n", " | "))
        read(child)


frame = find(find(pyatspi.Registry.getDesktop(0), APP, "application"), sys.argv[1], "window")
print("title: " + frame.name)
read(frame)
