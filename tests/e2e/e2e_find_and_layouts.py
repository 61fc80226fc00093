#!/usr/bin/python3
"""End-to-end run of finding tasks and of named column layouts, driven through the accessibility
bus (AT-SPI) by the names users see.

Usage: dbus-run-session -- e2e_find_and_layouts.py PROGRAM CLI CASE
"""
import os
import re
import subprocess
import time

import e2e_program as base
import e2e_main_window as window  # start, application, find, wait_find, do, command, dump

import pyatspi

CLI = base.CLI



def dialog_with(process, role, name):
    """The dialog holding a control of this role and name, and that control."""
    def look():
        app = window.application()
        if app is None:
            return None
        for dialog in pyatspi.findAllDescendants(app, lambda acc: acc.getRoleName() == "dialog"):
            control = window.find(dialog, role, name)
            if control is not None:
                return dialog, control
        return None
    return base.wait_for(look, what="a dialog with %s '%s'" % (role, name), process=process)


def type_and_ok(process, field_name, text):
    dialog, field = dialog_with(process, "text", field_name)
    field.queryEditableText().setTextContents(text)
    window.do(window.wait_find(lambda: dialog, "push button", "Ok", process))
    time.sleep(0.5)


def layout_box(process):
    """The "Layouts" box of the "Column Layouts" toolbar (a box without an edit field is named by
    its current item on the accessibility bus)."""
    toolbar = window.wait_find(window.application, "tool bar", "Column Layouts", process, showing=True)
    return base.wait_for(lambda: pyatspi.findDescendant(toolbar, lambda acc: acc.getRoleName() == "combo box"),
                         what="the Layouts box", process=process)


def layout_names(process):
    box = layout_box(process)
    return [item.name for item in pyatspi.findAllDescendants(box, lambda acc: acc.getRoleName() in ("list item", "menu item"))]


def contains_ignoring_ascii_case(where, text):
    fold = lambda s: re.sub("[a-z]+", lambda m: m.group(0).upper(), s)
    return fold(text) in fold(where)


def matches(model, word):
    return [t["name"] for t in model["tasks"]
            if contains_ignoring_ascii_case(t["name"], word) or contains_ignoring_ascii_case(t["note"], word)]


def word_of_a_note(model):
    """A task and a word of its note that its name does not hold, found in as few tasks as can be."""
    choices = [(len(matches(model, word)), task["name"], word, task) for task in model["tasks"]
               for word in set(task["note"].split())
               if len(word) > 3 and not contains_ignoring_ascii_case(task["name"], word)]
    assert choices, "no task with a note word outside its name"
    count, _, word, task = min(choices, key=lambda c: c[:3])
    return task, word


def case_find_and_layouts(screen, root):
    os.makedirs(os.path.join(root, "Data"), exist_ok=True)
    subprocess.run([CLI, "generate", "--tasks", "40", "--seed", "3", base.database(root)], check=True,
                   capture_output=True)
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                           env=dict(os.environ, DISPLAY=screen.display),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        run(screen, root)
    finally:
        bus.terminate()


def run(screen, root):
    process = window.start(screen, root)
    window.wait_find(window.application, "frame", "Orlotask", process)
    assert layout_names(process) == ["By category"], layout_names(process)

    # The arrangement saved under a new name; the prompt proposes the current layout's name.
    window.command(process, "Save Current Column Layout...")
    dialog, field = dialog_with(process, "text", "Name:")
    assert dialog.name == "By category", dialog.name
    type_and_ok(process, "Name:", "Compact view")
    base.wait_for(lambda: layout_names(process) == ["By category", "Compact view"] or None,
                  what="the new layout listed", process=process)
    base.stop(process)
    layouts = window.dump(root)["columnLayouts"]
    assert [(l["name"], l["kind"]) for l in layouts["layouts"]] == [("By category", 0), ("Standard", 1), ("Compact view", 0)], layouts
    assert layouts["current"]["0"] == "Compact view", layouts["current"]

    # Listed again after a restart, and still the current one.
    process = window.start(screen, root)
    window.wait_find(window.application, "frame", "Orlotask", process)
    assert layout_names(process) == ["By category", "Compact view"], layout_names(process)
    assert layout_box(process).name == "Compact view", layout_box(process).name

    # A word of a task's note that its name lacks, searched in lower case.
    model = window.dump(root)
    task, word = word_of_a_note(model)
    expected = matches(model, word)
    grid = window.wait_find(window.application, ("tree table", "table", "tree"), "Tasks list", process)

    def focused_row():
        """The texts of the row whose cell the grid marks as focused or selected."""
        cell = pyatspi.findDescendant(grid, lambda acc: acc.getRoleName() == "table cell" and (
            acc.getState().contains(pyatspi.STATE_FOCUSED) or acc.getState().contains(pyatspi.STATE_SELECTED)))
        if cell is None:
            return []
        table = grid.queryTable()
        row = table.getRowAtIndex(cell.getIndexInParent())
        return [table.getAccessibleAt(row, column).name for column in range(table.nColumns)]
    assert task["name"] not in focused_row(), "the task is not focused before the search"
    window.command(process, "Find Task(s)")
    type_and_ok(process, "Text:", word.lower())
    results = window.wait_find(window.application, "list", "Search result", process, showing=True)

    def listed():
        return [item.name for item in pyatspi.findAllDescendants(results, lambda acc: acc.getRoleName() == "list item")]
    base.wait_for(lambda: listed() == expected or None, what="the results %s (have %s)" % (expected, listed()),
                  process=process)

    # Jump to the task: the list has the focus and its first row is current, so down to the task's
    # row, then Enter. Its row becomes the grid's focused row; the task editor that opens too is
    # closed again with Escape.
    row = expected.index(task["name"])
    keys = ["Down"] * row + ["Return"]
    subprocess.run(["xdotool", "key", "--delay", "150"] + keys, env=dict(os.environ, DISPLAY=screen.display), check=True)
    time.sleep(1)
    app = window.application()
    editors = [d for d in pyatspi.findAllDescendants(app, lambda acc: acc.getRoleName() == "dialog")
               if d.getState().contains(pyatspi.STATE_SHOWING)]
    if editors:
        subprocess.run(["xdotool", "key", "Escape"], env=dict(os.environ, DISPLAY=screen.display), check=True)
        time.sleep(0.5)
    base.wait_for(lambda: task["name"] in focused_row() or None,
                  what="the grid focused on '%s' (has %s)" % (task["name"], focused_row()), process=process)
    base.stop(process)


if __name__ == "__main__":
    base.main(globals())
