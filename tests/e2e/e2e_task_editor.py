#!/usr/bin/python3
"""End-to-end run of the task dialog, driven through the accessibility bus (AT-SPI) by the names
users see: Ins opens "Create Task"; a task with a weekly recurrence (through the recurrence
wizard), a "Before" reminder, a hyperlink and a formatted note is created, shows in the grid, is
saved with every field, survives a restart; opening it with F4 and cancelling leaves the
database file byte for byte as it was.

Usage: dbus-run-session -- e2e_task_editor.py PROGRAM CLI task_editor
With ORLOTASK_SCREENSHOT_DIR set, a picture of each page of the dialog is left there.
"""
import os
import subprocess
import time

import e2e_program as base
import e2e_main_window as ui

import pyatspi

NAME = "Weekly review"
URL = "https://example.org/weekly-review"
NOTE = "Bring the figures"


def keys(screen, *names):
    subprocess.run(["xdotool", "key", "--delay", "80"] + list(names),
                   env=dict(os.environ, DISPLAY=screen.display), check=True)


def screenshot(screen, dialog, name):
    """A picture of the dialog alone (ImageMagick's import), when pictures are asked for."""
    folder = os.environ.get("ORLOTASK_SCREENSHOT_DIR")
    if not folder:
        return
    os.makedirs(folder, exist_ok=True)
    time.sleep(0.8)
    box = dialog.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (box.width, box.height, box.x, box.y),
                    "+repage", os.path.join(folder, name)],
                   env=dict(os.environ, DISPLAY=screen.display), check=True)


def click(screen, acc):
    """Clicks the middle of the accessible with the mouse, as the user would."""
    extents = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", "--sync", str(extents.x + extents.width // 2),
                    str(extents.y + extents.height // 2), "click", "1"],
                   env=dict(os.environ, DISPLAY=screen.display), check=True)
    time.sleep(0.3)


def focus_grid(screen, process):
    grid = ui.wait_find(ui.application, ("tree table", "table", "tree"), "Tasks list", process)
    grid.queryComponent().grabFocus()
    time.sleep(0.3)
    return grid


def page(dialog, process, name, role, control):
    """Brings the page to the front; returns its control, once it shows."""
    ui.do(ui.wait_find(lambda: dialog, "page tab", name, process))
    return ui.wait_find(lambda: dialog, role, control, process, showing=True)


def the_task(root):
    tasks = [t for t in ui.dump(root)["tasks"] if t["name"] == NAME]
    return tasks[0] if tasks else None


def in_grid(process):
    grid = ui.wait_find(ui.application, ("tree table", "table", "tree"), "Tasks list", process)
    return ui.find(grid, ("table cell", "tree item", "label"), NAME) is not None or None


def case_task_editor(screen, root):
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                           env=dict(os.environ, DISPLAY=screen.display),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        run_task_editor(screen, root)
    finally:
        bus.terminate()


def run_wizard(process):
    wizard = ui.wait_find(ui.application, "dialog", "Rule of Recurrence Wizard", process)
    ui.do(ui.wait_find(lambda: wizard, "radio button", "Weekly", process))
    for _ in range(10):
        finish = ui.find(wizard, "push button", "Finish", showing=True)
        if finish is not None:
            ui.do(finish)
            break
        ui.do(ui.wait_find(lambda: wizard, "push button", "Next", process))
        time.sleep(0.3)
    else:
        raise AssertionError("the wizard never offered Finish")
    base.wait_for(lambda: ui.find(ui.application(), "dialog", "Rule of Recurrence Wizard") is None or None,
                  what="the wizard closed", process=process)


def run_task_editor(screen, root):
    process = ui.start(screen, root)
    ui.wait_find(ui.application, "frame", "Orlotask", process)
    focus_grid(screen, process)
    keys(screen, "Insert")
    dialog = ui.wait_find(ui.application, "dialog", "Create Task", process)

    ui.wait_find(lambda: dialog, "text", "Task", process).queryEditableText().setTextContents(NAME)
    ui.do(ui.wait_find(lambda: dialog, "check box", "Due date", process))
    ui.do(ui.wait_find(lambda: dialog, "radio button", "Recurrence", process))
    run_wizard(process)
    recurrence = ui.wait_find(lambda: dialog, "radio button", "Recurrence", process)
    base.wait_for(lambda: recurrence.getState().contains(pyatspi.STATE_CHECKED) or None,
                  what="Recurrence chosen", process=process)
    screenshot(screen, dialog, "task-editor-general.png")

    ui.do(page(dialog, process, "Reminder", "check box", "Reminder"))
    before = ui.wait_find(lambda: dialog, "radio button", "Before", process)
    base.wait_for(lambda: before.getState().contains(pyatspi.STATE_CHECKED) or None,
                  what="'Before' forced for a recurring task", process=process)
    ui.wait_find(lambda: dialog, "spin button", "Before Value", process).queryValue().currentValue = 30
    screenshot(screen, dialog, "task-editor-reminder.png")

    page(dialog, process, "Hyperlink", "text", "Document/URL").queryEditableText().setTextContents(URL)
    screenshot(screen, dialog, "task-editor-hyperlink.png")

    note = page(dialog, process, "Note", "text", "Note")
    note.queryComponent().grabFocus()
    time.sleep(0.3)
    subprocess.run(["xdotool", "type", "--delay", "40", NOTE], env=dict(os.environ, DISPLAY=screen.display),
                   check=True)
    # The first word in bold, through the page's formatting toolbar.
    keys(screen, "ctrl+Home", "ctrl+shift+Right")
    click(screen, ui.wait_find(lambda: dialog, ("push button", "toggle button", "check box"), "Bold", process,
                               showing=True))
    screenshot(screen, dialog, "task-editor-note.png")
    page(dialog, process, "Info", "text", "Date Created")
    screenshot(screen, dialog, "task-editor-info.png")

    ui.do(ui.wait_find(lambda: dialog, "push button", "Ok", process))
    base.wait_for(lambda: the_task(root), what="the new task saved", process=process)
    base.wait_for(lambda: in_grid(process), what="the new task in the grid", process=process)

    def check(task):
        assert task["recurrenceKind"] == 2 and task["lastRecurrenceKind"] == 2, task
        assert task["hasDueDate"] and task["dueDate"], task
        reminder = task["reminder"]
        assert reminder["enabled"] and reminder["kind"] == 1 and reminder["beforeValue"] == 30, reminder
        assert task["url"] == URL, task["url"]
        assert task["note"].strip() == NOTE, task["note"]
        assert "\\b" in task["noteRtf"], task["noteRtf"]
        weekly = [r for r in task["rules"] if r["kind"] == 2][0]
        assert len(weekly["days"]) >= 1, weekly
    check(the_task(root))

    base.stop(process)
    before_restart = the_task(root)
    process = ui.start(screen, root)
    ui.wait_find(ui.application, "frame", "Orlotask", process)
    base.wait_for(lambda: in_grid(process), what="the task in the grid after a restart", process=process)
    check(before_restart)

    # F4 on the task and Cancel: nothing in the file changes.
    with open(base.database(root), "rb") as stream:
        saved = stream.read()
    grid = focus_grid(screen, process)
    click(screen, base.wait_for(lambda: ui.find(grid, ("table cell", "tree item", "label"), NAME),
                                what="the task's row", process=process))
    keys(screen, "F4")
    dialog = ui.wait_find(ui.application, "dialog", "Edit Task", process)
    ui.do(ui.wait_find(lambda: dialog, "push button", "Cancel", process))
    base.wait_for(lambda: ui.find(ui.application(), "dialog", "Edit Task") is None or None,
                  what="the dialog closed", process=process)
    time.sleep(1)
    with open(base.database(root), "rb") as stream:
        assert stream.read() == saved, "cancelling the dialog changed the database file"
    base.stop(process)
    assert the_task(root) == before_restart, "the task changed after F4 and Cancel"


if __name__ == "__main__":
    base.main(globals())
