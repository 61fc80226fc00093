#!/usr/bin/python3
"""End-to-end run of the filter bar: a filter typed into the bar is saved as a named preset,
and after a restart the preset is listed in the presets box, the filter is applied in the bar
and the task list, and the database holds both.

Runs inside its own D-Bus session with a private accessibility bus and a virtual X screen.
Usage: dbus-run-session -- e2e_filter_bar.py PROGRAM CLI CASE
"""
import os
import subprocess
import time

import e2e_main_window as ui  # AT-SPI helpers: start, application, find, wait_find, do, command, dump
import e2e_program as base

import pyatspi

CLI = base.CLI


def case_filter_preset(screen, root):
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                           env=dict(os.environ, DISPLAY=screen.display),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        run_filter_preset(screen, root)
    finally:
        bus.terminate()


def click(screen, acc):
    """Clicks the middle of a control with the mouse, as a user would."""
    box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", "--sync", str(box.x + box.width // 2), str(box.y + box.height // 2),
                    "click", "1"], env=dict(os.environ, DISPLAY=screen.display), check=True)


def text_of(acc):
    return acc.queryText().getText(0, -1)


def shown_task_names(frame):
    """The task names the grid shows, read from its cells."""
    grid = ui.find(frame, ("tree table", "table", "tree"), "Tasks list")
    table = grid.queryTable()
    names = set()
    for row in range(table.nRows):
        for column in range(table.nColumns):
            cell = table.getAccessibleAt(row, column)
            if cell is not None and cell.name in ("Buy milk", "Post the letter", "Return the books"):
                names.add(cell.name)
    return names


def run_filter_preset(screen, root):
    # A database with three tasks.
    process = ui.start(screen, root)
    ui.wait_find(ui.application, "frame", "Orlotask", process)
    base.stop(process)
    subprocess.run([CLI, "add", base.database(root), "--category", "My Tasks",
                    "Buy milk\nPost the letter\nReturn the books\n"], check=True, capture_output=True)

    process = ui.start(screen, root)
    frame = ui.wait_find(ui.application, "frame", "Orlotask", process)
    base.wait_for(lambda: len(shown_task_names(frame)) == 3 or None, what="three tasks shown", process=process)

    # The filter bar's "Task Name" row applies its text on Enter.
    ui.command(process, "Filters Bar")
    name = ui.wait_find(ui.application, "text", "Task Name", process, showing=True)
    name.queryComponent().grabFocus()
    name.queryEditableText().setTextContents("milk")
    subprocess.run(["xdotool", "key", "Return"], env=dict(os.environ, DISPLAY=screen.display), check=True)
    base.wait_for(lambda: shown_task_names(frame) == {"Buy milk"} or None, what="the filter applied",
                  process=process)

    # Save Filter As > New...: the text prompt asks for the name.
    # The filter toolbar ends the second toolbar row, behind the note toolbar's boxes: at the
    # window's first width its buttons sit in the row's overflow. Hiding the note toolbar (View >
    # Toolbars) makes room, as a user would.
    toolbars = ui.wait_find(ui.application, "popup menu", "Toolbars", process)
    ui.do(ui.wait_find(lambda: toolbars, ("check menu item", "menu item"), "Note", process))
    base.wait_for(lambda: ui.showing(ui.find(frame, "push button", "Save Filter As")) or None,
                  what="the Save Filter As button shown", process=process)
    # Its menu opens at once; its first entry is "New...".
    click(screen, ui.find(frame, "push button", "Save Filter As"))
    time.sleep(1)
    subprocess.run(["xdotool", "key", "Down", "Return"], env=dict(os.environ, DISPLAY=screen.display), check=True)
    prompt = ui.wait_find(ui.application, "dialog", "Enter filter preset name", process)
    field = ui.wait_find(lambda: prompt, "text", "Name", process)
    field.queryEditableText().setTextContents("Milk run")
    ui.do(ui.wait_find(lambda: prompt, "push button", "Ok", process))
    base.wait_for(lambda: presets_box_showing("Milk run") or None, what="the new preset chosen", process=process)
    base.stop(process)

    model = ui.dump(root)
    presets = model["filters"]["presets"]
    assert [p["name"] for p in presets] == ["Milk run"], presets
    condition = [c for c in presets[0]["conditions"] if c["key"] == "FTaskName"]
    assert condition and condition[0]["text"] == "milk", presets[0]
    assert not any(c["key"] == "FCategory" for c in presets[0]["conditions"]), "a preset holds no category"
    work = [c for c in model["filters"]["work"]["conditions"] if c["key"] == "FTaskName"]
    assert work and work[0]["text"] == "milk", model["filters"]["work"]
    listed = subprocess.run([CLI, "list", base.database(root)], capture_output=True, text=True, check=True).stdout
    assert [line.split("\t")[0] for line in listed.splitlines()] == ["Buy milk"], listed

    # After a restart: the preset listed and chosen, the filter in the bar and the grid.
    process = ui.start(screen, root)
    frame = ui.wait_find(ui.application, "frame", "Orlotask", process)
    name = ui.wait_find(ui.application, "text", "Task Name", process, showing=True)
    base.wait_for(lambda: text_of(name) == "milk" or None, what="the bar showing the filter", process=process)
    base.wait_for(lambda: shown_task_names(frame) == {"Buy milk"} or None, what="the filter applied again",
                  process=process)
    box = base.wait_for(lambda: presets_box_showing("Milk run"), what="the preset chosen in the box",
                        process=process)
    entries = combo_entries(box)
    assert entries == ["Milk run"], entries
    base.stop(process)


def presets_box_showing(text):
    """A "Filter Presets" box (the toolbar's or a menu's) that shows the preset `text` as its
    choice: the accessibility bus names a drop-down box by the entry it shows."""
    app = ui.application()
    boxes = pyatspi.findAllDescendants(app, lambda a: a.getRoleName() == "combo box" and a.name == text)
    for box in boxes:
        try:
            if text in combo_entries(box):
                return box
        except Exception:
            continue
    return None


def combo_entries(box):
    entries = []
    for i in range(box.childCount):
        child = box.getChildAtIndex(i)
        for j in range(child.childCount):
            entries.append(child.getChildAtIndex(j).name)
    return entries


if __name__ == "__main__":
    base.main(globals())
