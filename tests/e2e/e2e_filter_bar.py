#!/usr/bin/python3
"""End-to-end run of the filter bar: a filter typed into the bar is saved as a named preset,
and after a restart the preset is listed in the presets box, the filter is applied in the bar
and the task list, and the database holds both.

Runs inside its own D-Bus session with a private accessibility bus and a virtual X screen.
Usage: dbus-run-session -- e2e_filter_bar.py PROGRAM CLI CASE
With ORLOTASK_SCREENSHOT_DIR set, a picture of the filter bar holding the filter is left there.
"""
import e2e_support as e2e


def shown_task_names(frame):
    """The task names the grid shows, read from its cells."""
    grid = e2e.find(frame, e2e.GRID_ROLES, "Tasks list")
    table = grid.queryTable()
    names = set()
    for row in range(table.nRows):
        for column in range(table.nColumns):
            cell = table.getAccessibleAt(row, column)
            if cell is not None and cell.name in ("Buy milk", "Post the letter", "Return the books"):
                names.add(cell.name)
    return names


def case_filter_preset(screen, root):
    e2e.fresh_database_with(screen, root, "Buy milk\nPost the letter\nReturn the books\n")

    process = e2e.start(screen, root)
    frame = e2e.main_window(process)
    e2e.wait_for(lambda: len(shown_task_names(frame)) == 3 or None, what="three tasks shown", process=process)

    # The filter bar's "Task Name" row applies its text on Enter.
    e2e.command(process, "Filters Bar")
    name = e2e.wait_find(e2e.application, "text", "Task Name", process, showing=True)
    e2e.focus(screen, name, process, "the Task Name row focused")
    name.queryEditableText().setTextContents("milk")
    e2e.keys(screen, "Return")
    e2e.wait_for(lambda: shown_task_names(frame) == {"Buy milk"} or None, what="the filter applied",
                 process=process)
    e2e.screenshot(screen, "filter-bar.png", acc=e2e.find(frame, "frame", "Filters Bar"))

    # Save Filter As > New...: the text prompt asks for the name.
    # The filter toolbar ends the second toolbar row, behind the note toolbar's boxes: at the
    # window's first width its buttons sit in the row's overflow. Hiding the note toolbar (View >
    # Toolbars) makes room, as a user would.
    toolbars = e2e.wait_find(e2e.application, "popup menu", "Toolbars", process)
    e2e.do(e2e.wait_find(lambda: toolbars, ("check menu item", "menu item"), "Note", process))
    e2e.wait_for(lambda: e2e.showing(e2e.find(frame, "push button", "Save Filter As")) or None,
                 what="the Save Filter As button shown", process=process)
    # Its menu opens at once; its first entry is "New...".
    shown = set(e2e.visible_windows(screen))
    e2e.click(screen, e2e.find(frame, "push button", "Save Filter As"))
    e2e.wait_for(lambda: set(e2e.visible_windows(screen)) - shown, what="the Save Filter As menu open",
                 process=process)
    e2e.keys(screen, "Down", "Return")
    prompt = e2e.wait_find(e2e.application, "dialog", "Enter filter preset name", process)
    field = e2e.wait_find(lambda: prompt, "text", "Name", process)
    field.queryEditableText().setTextContents("Milk run")
    e2e.do(e2e.wait_find(lambda: prompt, "push button", "Ok", process))
    e2e.wait_for(lambda: presets_box_showing("Milk run") or None, what="the new preset chosen", process=process)
    e2e.stop(process)

    model = e2e.dump(root)
    presets = model["filters"]["presets"]
    assert [p["name"] for p in presets] == ["Milk run"], presets
    condition = [c for c in presets[0]["conditions"] if c["key"] == "FTaskName"]
    assert condition and condition[0]["text"] == "milk", presets[0]
    assert not any(c["key"] == "FCategory" for c in presets[0]["conditions"]), "a preset holds no category"
    work = [c for c in model["filters"]["work"]["conditions"] if c["key"] == "FTaskName"]
    assert work and work[0]["text"] == "milk", model["filters"]["work"]
    listed = e2e.cli("list", e2e.database(root))
    assert [line.split("\t")[0] for line in listed.splitlines()] == ["Buy milk"], listed

    # After a restart: the preset listed and chosen, the filter in the bar and the grid.
    process = e2e.start(screen, root)
    frame = e2e.main_window(process)
    name = e2e.wait_find(e2e.application, "text", "Task Name", process, showing=True)
    e2e.wait_for(lambda: e2e.text_of(name) == "milk" or None, what="the bar showing the filter", process=process)
    e2e.wait_for(lambda: shown_task_names(frame) == {"Buy milk"} or None, what="the filter applied again",
                 process=process)
    box = e2e.wait_for(lambda: presets_box_showing("Milk run"), what="the preset chosen in the box",
                       process=process)
    entries = combo_entries(box)
    assert entries == ["Milk run"], entries
    e2e.stop(process)


def presets_box_showing(text):
    """A "Filter Presets" box (the toolbar's or a menu's) that shows the preset `text` as its
    choice: the accessibility bus names a drop-down box by the entry it shows."""
    app = e2e.application()
    boxes = e2e.find_all(app, "combo box", text) if app is not None else []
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
    e2e.main(globals())
