#!/usr/bin/python3
"""End-to-end run of the note panel, driven through the accessibility bus (AT-SPI) by the names
users see: a database whose notes are the rich-text samples opens, the panel shows each note
with its formatting, and an edit applied in the panel is saved and still there after a restart.

Usage: dbus-run-session -- e2e_note_panel.py PROGRAM CLI note_panel SAMPLE_DATABASE_TOOL SAMPLES_DIR
With ORLOTASK_SCREENSHOT_DIR set, a picture of the screen showing a formatted note is left there.
"""
import os
import subprocess

import e2e_support as e2e

import pyatspi

SAMPLE_TOOL, SAMPLES = e2e.MORE[:2]
EDIT = " Edited in the panel"


def normal(text):
    """A note's text as compared here: no-break spaces as blanks, no blanks at line ends, no
    empty lines at the end."""
    text = text.replace("\u00a0", " ").replace("\ufffc", "").replace("\u2028", "\n").replace("\u2029", "\n")
    lines = [line.rstrip() for line in text.split("\n")]
    while lines and not lines[-1]:
        lines.pop()
    return "\n".join(lines)


def show_note_panel(process):
    """Shows the "Note" panel through the "Panels" menu (the "Toolbars" menu has a "Note" entry too)."""
    def panel_entry():
        app = e2e.application()
        if app is None:
            return None
        entries = e2e.find_all(app, ("menu item", "check menu item"), "Note")
        return next((entry for entry in entries if entry.parent is not None and entry.parent.name == "Panels"), None)
    item = e2e.wait_for(panel_entry, what="the 'Note' entry of 'Panels'", process=process)
    if not e2e.has_state(item, pyatspi.STATE_CHECKED):
        e2e.do(item)
    return e2e.wait_find(e2e.application, "text", "Note", process, showing=True)


def focus_first_row(screen, process):
    grid = e2e.focus_grid(screen, process)
    e2e.keys(screen, "ctrl+Home")
    e2e.wait_for(lambda: (e2e.focused_row(grid) or [None])[0] == 0, what="the first row current", process=process)


def next_row(screen, note, process):
    """Down to the next row, once the panel shows its note: each sample's note is another."""
    shown = e2e.text_of(note)
    e2e.keys(screen, "Down")
    e2e.wait_for(lambda: e2e.text_of(note) != shown, what="the next row's note shown", process=process)


def attributes_at(note, needle):
    """The text attributes of the first character of `needle` in the note box."""
    text = e2e.text_of(note)
    offset = text.find(needle)
    assert offset >= 0, "%r not in the note %r" % (needle, text)
    return e2e.text_attributes(note, offset + 1)


def case_note_panel(screen, root):
    samples = sorted(os.path.join(SAMPLES, name) for name in os.listdir(SAMPLES) if name.endswith(".rtf"))
    os.makedirs(os.path.join(root, "Data"), exist_ok=True)
    subprocess.run([SAMPLE_TOOL, e2e.database(root)] + samples, check=True)
    stored = {t["name"]: normal(t["note"]) for t in e2e.dump(root)["tasks"]}
    assert len(stored) == len(samples) and all(stored.values()), stored

    process = e2e.start(screen, root)
    e2e.main_window(process)
    note = show_note_panel(process)
    focus_first_row(screen, process)

    # Every row shows its own note: the text the plain note holds.
    seen = {}
    for row in range(len(samples)):
        shown = e2e.wait_for(lambda: normal(e2e.text_of(note)) or None, what="a note shown", process=process)
        names = [name for name, text in stored.items() if text == shown]
        assert names, "the panel shows a note no task holds: %r\nstored: %r" % (shown, stored)
        seen[names[0]] = shown
        if row + 1 < len(samples):
            next_row(screen, note, process)
    assert sorted(seen) == sorted(stored), (sorted(seen), sorted(stored))

    # The formatting sample shows with its formatting.
    focus_first_row(screen, process)
    for _ in range(len(samples) - 1):
        if normal(e2e.text_of(note)) == stored["formatting"]:
            break
        next_row(screen, note, process)
    assert normal(e2e.text_of(note)) == stored["formatting"]
    bold, plain = attributes_at(note, "bold"), attributes_at(note, "Plain")
    assert e2e.bold(bold) and not e2e.bold(plain), (bold, plain)
    red, blue = attributes_at(note, "red"), attributes_at(note, "blue")
    assert red.get("fg-color") != blue.get("fg-color"), (red, blue)
    small, large = attributes_at(note, "small"), attributes_at(note, "large")
    assert small.get("size") != large.get("size"), (small, large)
    if e2e.screenshot_folder():
        # The whole screen for the window, so that the toolbars show more of themselves.
        e2e.resize_window(screen, e2e.windows(screen, "Orlotask")[0], 1280, 800, process)
        e2e.screenshot(screen, "note-panel.png")

    # An edit in the panel, applied: saved at once, both notes.
    e2e.focus(screen, note, process, "the note box focused")
    e2e.keys(screen, "ctrl+End")
    e2e.type_text(screen, EDIT)
    e2e.wait_for(lambda: EDIT.strip() in e2e.text_of(note), what="the edit typed", process=process)
    apply = e2e.wait_find(e2e.application, "push button", "Apply", process)
    e2e.wait_state(apply, pyatspi.STATE_ENABLED, process, "'Apply' enabled")
    e2e.do(apply)

    def edited():
        tasks = [t for t in e2e.dump(root)["tasks"] if t["name"] == "formatting"]
        return tasks and EDIT.strip() in tasks[0]["note"] and EDIT.strip() in tasks[0]["noteRtf"] and tasks[0]
    task = e2e.wait_for(edited, what="the applied note saved", process=process)
    assert "\\b" in task["noteRtf"] and "\\cf" in task["noteRtf"], "the formatting is kept: " + task["noteRtf"]
    for name, text in stored.items():
        if name != "formatting":
            assert normal([t for t in e2e.dump(root)["tasks"] if t["name"] == name][0]["note"]) == text, name
    e2e.stop(process)

    # After a restart the panel shows the edited note.
    process = e2e.start(screen, root)
    e2e.main_window(process)
    note = show_note_panel(process)
    focus_first_row(screen, process)
    for _ in range(len(samples) - 1):
        if EDIT.strip() in e2e.text_of(note):
            break
        next_row(screen, note, process)
    assert EDIT.strip() in e2e.text_of(note), "the edit is shown after a restart"
    e2e.stop(process)


if __name__ == "__main__":
    e2e.main(globals())
