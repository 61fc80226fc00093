#!/usr/bin/python3
"""End-to-end run of the task dialog, driven through the accessibility bus (AT-SPI) by the names
users see: Ins opens "Create Task"; a task with a weekly recurrence (through the recurrence
wizard), a "Before" reminder, a hyperlink and a formatted note is created, shows in the grid, is
saved with every field, survives a restart; opening it with F4 and cancelling leaves the
database file byte for byte as it was.

Usage: dbus-run-session -- e2e_task_editor.py PROGRAM CLI task_editor
With ORLOTASK_SCREENSHOT_DIR set, a picture of each page of the dialog is left there.
"""
import time

import e2e_support as e2e

import pyatspi

NAME = "Weekly review"
URL = "https://example.org/weekly-review"
NOTE = "Bring the figures"


def page(dialog, process, name, role, control):
    """Brings the page to the front; returns its control, once it shows."""
    e2e.do(e2e.wait_find(lambda: dialog, "page tab", name, process))
    return e2e.wait_find(lambda: dialog, role, control, process, showing=True)


def the_task(root):
    tasks = [t for t in e2e.dump(root)["tasks"] if t["name"] == NAME]
    return tasks[0] if tasks else None


def in_grid(process):
    return e2e.find(e2e.task_grid(process), ("table cell", "tree item", "label"), NAME) is not None or None


def wizard_page(wizard):
    """What tells the wizard's pages apart: the names of the controls it shows."""
    return sorted(acc.name for acc in pyatspi.findAllDescendants(wizard, e2e.showing) if acc.name)


def run_wizard(process):
    wizard = e2e.wait_find(e2e.application, "dialog", "Rule of Recurrence Wizard", process)
    e2e.do(e2e.wait_find(lambda: wizard, "radio button", "Weekly", process))
    for _ in range(10):
        finish = e2e.find(wizard, "push button", "Finish", showing=True)
        if finish is not None:
            e2e.do(finish)
            break
        shown = wizard_page(wizard)
        e2e.do(e2e.wait_find(lambda: wizard, "push button", "Next", process))
        e2e.wait_for(lambda: wizard_page(wizard) != shown, what="the wizard's next page", process=process)
    else:
        raise AssertionError("the wizard never offered Finish")
    e2e.wait_for(lambda: e2e.find(e2e.application(), "dialog", "Rule of Recurrence Wizard") is None or None,
                 what="the wizard closed", process=process)


def case_task_editor(screen, root):
    process = e2e.start(screen, root)
    e2e.main_window(process)
    e2e.focus_grid(screen, process)
    e2e.keys(screen, "Insert")
    dialog = e2e.wait_find(e2e.application, "dialog", "Create Task", process)

    e2e.wait_find(lambda: dialog, "text", "Task", process).queryEditableText().setTextContents(NAME)
    e2e.do(e2e.wait_find(lambda: dialog, "check box", "Due date", process))
    e2e.do(e2e.wait_find(lambda: dialog, "radio button", "Recurrence", process))
    run_wizard(process)
    recurrence = e2e.wait_find(lambda: dialog, "radio button", "Recurrence", process)
    e2e.wait_state(recurrence, pyatspi.STATE_CHECKED, process, "Recurrence chosen")
    e2e.screenshot(screen, "task-editor-general.png", acc=dialog)

    e2e.do(page(dialog, process, "Reminder", "check box", "Reminder"))
    before = e2e.wait_find(lambda: dialog, "radio button", "Before", process)
    e2e.wait_state(before, pyatspi.STATE_CHECKED, process, "'Before' forced for a recurring task")
    e2e.wait_find(lambda: dialog, "spin button", "Before Value", process).queryValue().currentValue = 30
    e2e.screenshot(screen, "task-editor-reminder.png", acc=dialog)

    page(dialog, process, "Hyperlink", "text", "Document/URL").queryEditableText().setTextContents(URL)
    e2e.screenshot(screen, "task-editor-hyperlink.png", acc=dialog)

    note = page(dialog, process, "Note", "text", "Note")
    e2e.focus(screen, note, process, "the note box focused")
    e2e.type_text(screen, NOTE)
    # The first word in bold, through the page's formatting toolbar.
    e2e.keys(screen, "ctrl+Home", "ctrl+shift+Right")
    e2e.click(screen, e2e.wait_find(lambda: dialog, ("push button", "toggle button", "check box"), "Bold", process,
                                    showing=True))
    e2e.wait_for(lambda: e2e.bold(e2e.text_attributes(note, 1)), what="the first word in bold", process=process)
    e2e.screenshot(screen, "task-editor-note.png", acc=dialog)
    page(dialog, process, "Info", "text", "Date Created")
    e2e.screenshot(screen, "task-editor-info.png", acc=dialog)

    e2e.do(e2e.wait_find(lambda: dialog, "push button", "Ok", process))
    e2e.wait_for(lambda: the_task(root), what="the new task saved", process=process)
    e2e.wait_for(lambda: in_grid(process), what="the new task in the grid", process=process)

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

    e2e.stop(process)
    before_restart = the_task(root)
    process = e2e.start(screen, root)
    e2e.main_window(process)
    e2e.wait_for(lambda: in_grid(process), what="the task in the grid after a restart", process=process)
    check(before_restart)

    # F4 on the task and Cancel: nothing in the file changes.
    saved = e2e.read_database(root)
    grid = e2e.focus_grid(screen, process)
    e2e.click(screen, e2e.wait_for(lambda: e2e.find(grid, ("table cell", "tree item", "label"), NAME),
                                   what="the task's row", process=process))
    e2e.keys(screen, "F4")
    dialog = e2e.wait_find(e2e.application, "dialog", "Edit Task", process)
    e2e.do(e2e.wait_find(lambda: dialog, "push button", "Cancel", process))
    e2e.wait_for(lambda: e2e.find(e2e.application(), "dialog", "Edit Task") is None or None,
                 what="the dialog closed", process=process)
    # What is checked is that nothing is written after Cancel: only a while of watching can
    # show that.
    time.sleep(1)
    assert e2e.read_database(root) == saved, "cancelling the dialog changed the database file"
    e2e.stop(process)
    assert the_task(root) == before_restart, "the task changed after F4 and Cancel"


if __name__ == "__main__":
    e2e.main(globals())
