#!/usr/bin/python3
"""End-to-end run of the note panel, driven through the accessibility bus (AT-SPI) by the names
users see: a database whose notes are the rich-text samples opens, the panel shows each note
with its formatting, and an edit applied in the panel is saved and still there after a restart.

Usage: dbus-run-session -- e2e_note_panel.py PROGRAM CLI note_panel SAMPLE_DATABASE_TOOL SAMPLES_DIR
With ORLOTASK_SCREENSHOT_DIR set, a picture of the screen showing a formatted note is left there.
"""
import os
import subprocess
import sys
import time

import e2e_program as base
import e2e_main_window as ui

import pyatspi

SAMPLE_TOOL = sys.argv[4]
SAMPLES = sys.argv[5]
EDIT = " Edited in the panel"


def normal(text):
    """A note's text as compared here: no-break spaces as blanks, no blanks at line ends, no
    empty lines at the end."""
    text = text.replace("\u00a0", " ").replace("\ufffc", "").replace("\u2028", "\n").replace("\u2029", "\n")
    lines = [line.rstrip() for line in text.split("\n")]
    while lines and not lines[-1]:
        lines.pop()
    return "\n".join(lines)


def keys(screen, *names):
    subprocess.run(["xdotool", "key", "--delay", "80"] + list(names),
                   env=dict(os.environ, DISPLAY=screen.display), check=True)


def note_text(note):
    text = note.queryText()
    return text.getText(0, text.characterCount)


def show_note_panel(process):
    """Shows the "Note" panel through the "Panels" menu (the "Toolbars" menu has a "Note" entry too)."""
    def panel_entry():
        app = ui.application()
        if app is None:
            return None
        entries = pyatspi.findAllDescendants(
            app, lambda acc: acc.getRoleName() in ("menu item", "check menu item") and acc.name == "Note")
        return next((entry for entry in entries if entry.parent is not None and entry.parent.name == "Panels"), None)
    item = base.wait_for(panel_entry, what="the 'Note' entry of 'Panels'", process=process)
    if not item.getState().contains(pyatspi.STATE_CHECKED):
        ui.do(item)
    return ui.wait_find(ui.application, "text", "Note", process, showing=True)


def focus_first_row(screen, process):
    grid = ui.wait_find(ui.application, ("tree table", "table", "tree"), "Tasks list", process)
    grid.queryComponent().grabFocus()
    time.sleep(0.3)
    keys(screen, "ctrl+Home")
    time.sleep(0.5)


def attributes_at(note, needle):
    """The text attributes of the first character of `needle` in the note box."""
    text = note_text(note)
    offset = text.find(needle)
    assert offset >= 0, "%r not in the note %r" % (needle, text)
    attributes = note.queryText().getAttributes(offset + 1)[0]
    if isinstance(attributes, dict):
        return attributes
    items = attributes.split(";") if isinstance(attributes, str) else list(attributes)
    pairs = [item.split(":", 1) for item in items if ":" in item]
    return {key.strip(): value.strip() for key, value in pairs}


def case_note_panel(screen, root):
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                           env=dict(os.environ, DISPLAY=screen.display),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        run_note_panel(screen, root)
    finally:
        bus.terminate()


def run_note_panel(screen, root):
    samples = sorted(os.path.join(SAMPLES, name) for name in os.listdir(SAMPLES) if name.endswith(".rtf"))
    os.makedirs(os.path.join(root, "Data"), exist_ok=True)
    subprocess.run([SAMPLE_TOOL, base.database(root)] + samples, check=True)
    stored = {t["name"]: normal(t["note"]) for t in ui.dump(root)["tasks"]}
    assert len(stored) == len(samples) and all(stored.values()), stored

    process = ui.start(screen, root)
    ui.wait_find(ui.application, "frame", "Orlotask", process)
    note = show_note_panel(process)
    focus_first_row(screen, process)

    # Every row shows its own note: the text the plain note holds.
    seen = {}
    for _ in range(len(samples)):
        shown = base.wait_for(lambda: normal(note_text(note)) or None, what="a note shown", process=process)
        names = [name for name, text in stored.items() if text == shown]
        assert names, "the panel shows a note no task holds: %r\nstored: %r" % (shown, stored)
        seen[names[0]] = shown
        keys(screen, "Down")
        time.sleep(0.5)
    assert sorted(seen) == sorted(stored), (sorted(seen), sorted(stored))

    # The formatting sample shows with its formatting.
    focus_first_row(screen, process)
    for _ in range(len(samples)):
        if normal(note_text(note)) == stored["formatting"]:
            break
        keys(screen, "Down")
        time.sleep(0.5)
    assert normal(note_text(note)) == stored["formatting"]
    bold, plain = attributes_at(note, "bold"), attributes_at(note, "Plain")
    assert bold.get("weight") in ("bold", "700") and plain.get("weight") not in ("bold", "700"), (bold, plain)
    red, blue = attributes_at(note, "red"), attributes_at(note, "blue")
    assert red.get("fg-color") != blue.get("fg-color"), (red, blue)
    small, large = attributes_at(note, "small"), attributes_at(note, "large")
    assert small.get("size") != large.get("size"), (small, large)
    shots = os.environ.get("ORLOTASK_SCREENSHOT_DIR")
    if shots:
        # The whole screen for the window, so that the toolbars show more of themselves.
        subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Orlotask$", "windowsize", "%@", "1280", "800"],
                       env=dict(os.environ, DISPLAY=screen.display))
        time.sleep(2)
        subprocess.run(["import", "-window", "root", os.path.join(shots, "note-panel.png")],
                       env=dict(os.environ, DISPLAY=screen.display), check=True)

    # An edit in the panel, applied: saved at once, both notes.
    note.queryComponent().grabFocus()
    time.sleep(0.3)
    keys(screen, "ctrl+End")
    subprocess.run(["xdotool", "type", "--delay", "40", EDIT], env=dict(os.environ, DISPLAY=screen.display), check=True)
    apply = ui.wait_find(ui.application, "push button", "Apply", process)
    base.wait_for(lambda: apply.getState().contains(pyatspi.STATE_ENABLED), what="'Apply' enabled", process=process)
    ui.do(apply)

    def edited():
        tasks = [t for t in ui.dump(root)["tasks"] if t["name"] == "formatting"]
        return tasks and EDIT.strip() in tasks[0]["note"] and EDIT.strip() in tasks[0]["noteRtf"] and tasks[0]
    task = base.wait_for(edited, what="the applied note saved", process=process)
    assert "\\b" in task["noteRtf"] and "\\cf" in task["noteRtf"], "the formatting is kept: " + task["noteRtf"]
    for name, text in stored.items():
        if name != "formatting":
            assert normal([t for t in ui.dump(root)["tasks"] if t["name"] == name][0]["note"]) == text, name
    base.stop(process)

    # After a restart the panel shows the edited note.
    process = ui.start(screen, root)
    ui.wait_find(ui.application, "frame", "Orlotask", process)
    note = show_note_panel(process)
    focus_first_row(screen, process)
    for _ in range(len(samples)):
        if EDIT.strip() in note_text(note):
            break
        keys(screen, "Down")
        time.sleep(0.5)
    assert EDIT.strip() in note_text(note), "the edit is shown after a restart"
    base.stop(process)


if __name__ == "__main__":
    base.main(globals())
