#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Reads korvane-light's window through AT-SPI, as a screen reader does, on the three drives of
# tests/main/fixtures/three-drives: every control that shows a value or a level must have a name
# and a description in words, and they must follow the drive shown (Next and Previous, pressed
# on the keyboard) and a refresh that brings new readings (three-drives-later).
#
# usage: read-window-aloud.py CYCLES_FILE
# The program must run on this session's accessibility bus with its window shown on the first
# drive; CYCLES_FILE is stand-in-korvane-changing's list of report sets, to which the test adds
# the later set. Debian's python3-pyatspi, in Debian's /usr/bin/python3.
import subprocess
import sys
import time

import pyatspi

APP = "korvane-light"
TITLE = "Disk Information - Disk: {}, {}"
SSD, HDD, STICK = "Sample NVMe SSD 1TB", "Sample HDD 4TB", "Sample USB Stick 32GB"
DEG = "\u00b0C"

# What a screen reader must hear on each drive: the four bars (name, description), the four
# lamps (name, description), the shown picture (name, description), the description box's
# description.
COOL = "cool, 49 " + DEG + " or less"
HOT = "hot, 58 " + DEG + " or more"
GOOD = "good, 58 % or more"
EXPECTED = {
    "first drive": {
        "title": TITLE.format(0, SSD),
        "bars": [("Current Temperature: 38 " + DEG, "Current Temperature: " + COOL),
                 ("Maximum Temperature: 61 " + DEG, "Maximum Temperature: " + HOT),
                 ("Performance: 100 %", "Performance: " + GOOD),
                 ("Health: 96 %", "Health: good")],
        "lamps": [("Current Temperature: " + COOL, "green lamp"),
                  ("Maximum Temperature: " + HOT, "red lamp"),
                  ("Performance: " + GOOD, "green lamp"),
                  ("Health: good", "green lamp")],
        "picture": ("Solid-state drive", "Disk: 0, " + SSD),
        "description": "Good: No problems found.",
    },
    "second drive": {
        "title": TITLE.format(1, HDD),
        "bars": [("Current Temperature: 36 " + DEG, "Current Temperature: " + COOL),
                 ("Maximum Temperature: 48 " + DEG, "Maximum Temperature: " + COOL),
                 ("Performance: 100 %", "Performance: " + GOOD),
                 ("Health: 71 %", "Health: warning")],
        "lamps": [("Current Temperature: " + COOL, "green lamp"),
                  ("Maximum Temperature: " + COOL, "green lamp"),
                  ("Performance: " + GOOD, "green lamp"),
                  ("Health: warning", "yellow lamp")],
        "picture": ("Hard disk", "Disk: 1, " + HDD),
        "description": "Warning: Some sectors were reallocated. The drive still works; watch it.",
    },
    "third drive": {
        "title": TITLE.format(2, STICK),
        "bars": [(reading + ": unknown", reading + ": unknown")
                 for reading in ("Current Temperature", "Maximum Temperature", "Performance",
                                 "Health")],
        "lamps": [(reading + ": unknown", "no colour lamp")
                  for reading in ("Current Temperature", "Maximum Temperature", "Performance",
                                  "Health")],
        "picture": ("USB drive", "Disk: 2, " + STICK),
        "description": "Unknown: This drive gives no SMART data.",
    },
    "first drive after the refresh": {
        "title": TITLE.format(0, SSD),
        "bars": [("Current Temperature: 53 " + DEG,
                  "Current Temperature: warm, 50 to 57 " + DEG),
                 ("Maximum Temperature: 61 " + DEG, "Maximum Temperature: " + HOT),
                 ("Performance: 100 %", "Performance: " + GOOD),
                 ("Health: 96 %", "Health: warning")],
        "lamps": [("Current Temperature: warm, 50 to 57 " + DEG, "yellow lamp"),
                  ("Maximum Temperature: " + HOT, "red lamp"),
                  ("Performance: " + GOOD, "green lamp"),
                  ("Health: warning", "yellow lamp")],
        "picture": ("Solid-state drive", "Disk: 0, " + SSD),
        "description": "Warning: The drive runs warm.",
    },
}

# Roles of controls that show a value: each must be named when it shows one.
VALUE_ROLES = {"progress bar", "image", "text", "label", "filler", "panel"}

failures = []


def fail(message):
    failures.append(message)
    print("accessibility FAIL: " + message, file=sys.stderr)


def step(message):
    print("accessibility: " + message, flush=True)


def application(timeout=30):
    deadline = time.time() + timeout
    while time.time() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == APP:
                return app
        time.sleep(0.2)
    sys.exit("accessibility FAIL: %s is not on the accessibility bus" % APP)


def window(app, title, timeout=20):
    deadline = time.time() + timeout
    names = []
    while time.time() < deadline:
        names = [child.name for child in app if child is not None]
        for child in app:
            if child is not None and child.name == title:
                return child
        time.sleep(0.2)
    sys.exit("accessibility FAIL: no window %r; the program's windows: %r" % (title, names))


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return ""


def read(node, found):
    """Every showing control under node: role, name, description, extents, text."""
    for child in node:
        if child is None or not showing(child):
            continue
        box = child.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        found.append({
            "role": child.getRoleName(), "name": child.name, "description": child.description,
            "x": box.x, "y": box.y, "width": box.width, "height": box.height,
            "text": text_of(child), "leaf": child.childCount == 0,
            "within": "%s %r" % (node.getRoleName(), node.name),
        })
        read(child, found)
    return found


def by_place(nodes):
    return sorted(nodes, key=lambda n: (n["y"], n["x"]))


def check(frame, case):
    expected = EXPECTED[case]
    nodes = read(frame, [])
    said = lambda n: (n["name"], n["description"])
    bars = by_place(n for n in nodes if n["role"] == "progress bar")
    if [said(n) for n in bars] != expected["bars"]:
        fail("%s: the bars read %r, expected %r" % (case, [said(n) for n in bars],
                                                     expected["bars"]))
    lamps = by_place(n for n in nodes if n["role"] == "image" and n["width"] < 40)
    if [said(n) for n in lamps] != expected["lamps"]:
        fail("%s: the lamps read %r, expected %r" % (case, [said(n) for n in lamps],
                                                      expected["lamps"]))
    pictures = [said(n) for n in nodes if n["role"] == "image" and n["width"] >= 40]
    if pictures != [expected["picture"]]:
        fail("%s: the drive picture reads %r, expected %r" % (case, pictures,
                                                               [expected["picture"]]))
    boxes = [n for n in nodes if n["role"] == "text" and n["name"] == "Description"]
    if [n["description"] for n in boxes] != [expected["description"]]:
        fail("%s: the description box reads %r, expected %r" % (
            case, [said(n) for n in boxes], expected["description"]))
    elif not boxes[0]["text"].startswith(expected["description"].split(": ", 1)[1]):
        fail("%s: the description box holds %r" % (case, boxes[0]["text"]))
    # No control that shows something is nameless: a label or text box with text, a picture, a
    # bar, a lamp. Containers (a panel with controls in it) are not read as values, nor is a text
    # box's own viewport, whose text the named box itself gives.
    for n in nodes:
        viewport = n["role"] == "filler" and n["within"].startswith("text ") and \
            n["within"] != "text ''"
        shows_something = n["role"] in ("progress bar", "image") or n["text"].strip() or (
            n["role"] in ("filler", "panel") and n["leaf"] and not viewport)
        if n["role"] in VALUE_ROLES and shows_something and not n["name"].strip():
            fail("%s: a %s of %dx%d at %d,%d in a %s shows %r but has no name" % (
                case, n["role"], n["width"], n["height"], n["x"], n["y"], n["within"],
                n["text"]))
    step("%s: %d bars, %d lamps, the picture and the description read in words; %d controls "
         "read" % (case, len(bars), len(lamps), len(nodes)))


def press(keys, title):
    """Keys as the user types them on the window; then waits for the window titled title."""
    subprocess.run(["xdotool", "key", keys], check=True)
    return window(app, title)


def wait_for(frame, predicate, what, timeout=40):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if predicate(read(frame, [])):
            return
        time.sleep(0.5)
    sys.exit("accessibility FAIL: %s did not happen within %d s" % (what, timeout))


cycles_file = sys.argv[1]
app = application()
step("%s is on the accessibility bus" % APP)
first = window(app, EXPECTED["first drive"]["title"])
check(first, "first drive")
check(press("alt+n", EXPECTED["second drive"]["title"]), "second drive")
check(press("alt+n", EXPECTED["third drive"]["title"]), "third drive")
press("alt+p", EXPECTED["second drive"]["title"])
first = press("alt+p", EXPECTED["first drive"]["title"])
step("Next and Previous from the keyboard went to each drive and back")

# Korvane's next run writes the later reports; a refresh comes every 5 s on the test's clock.
with open(cycles_file, "a") as cycles:
    cycles.write("three-drives-later\n")
wanted = "Current Temperature: 53 " + DEG
wait_for(first, lambda nodes: any(n["name"] == wanted for n in nodes),
         "a refresh naming the bar %r" % wanted)
check(first, "first drive after the refresh")

if failures:
    sys.exit(1)
print("accessibility: PASS")
