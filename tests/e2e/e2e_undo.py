#!/usr/bin/python3
"""End-to-end runs of the edit path in the real program.
undo: a task ticked and two deleted one after the other in the grid, the Edit menu naming the
last edit, Ctrl+Z twice, the Undo History panel listing the run, a restart: the database holds
the two tasks again and the tick. With ORLOTASK_SCREENSHOT_DIR set, a picture of the window with
the panel is left there.
reminder_once: reminders that fire at start are consumed as edits of their own, saved at once, so
that after SIGKILL and a restart they do not fire again (no edit to undo names one).
Usage: dbus-run-session -- e2e_undo.py PROGRAM CLI CASE
"""
import signal
import time

import e2e_support as e2e


def tasks(root):
    return {task["name"]: task["done"] for task in e2e.dump(root)["tasks"]}


def delete_last(screen, process, root, count):
    """Deletes the grid's last task with the Delete key, answering Yes; returns its name."""
    before = tasks(root)
    e2e.focus_grid(screen, process)
    e2e.keys(screen, "ctrl+End", "Delete")

    # The question's Yes by its mnemonic, pressed until the question has come and gone (no menu
    # of the window answers to it).
    def answered():
        e2e.keys(screen, "alt+y")
        return len(tasks(root)) == count or None
    e2e.wait_for(answered, what="the deletion saved", process=process)
    gone = sorted(set(before) - set(tasks(root)))
    assert len(gone) == 1, gone
    return gone[0]


def case_undo(screen, root):
    e2e.fresh_database_with(screen, root, "Pay rent\nBuy milk\nPost the letter\nReturn the books")

    process = e2e.start(screen, root)
    e2e.focus_grid(screen, process)
    e2e.keys(screen, "ctrl+Home", "space")
    e2e.wait_for(lambda: sum(tasks(root).values()) == 1 or None, what="the tick saved", process=process)
    ticked = tasks(root)

    first = delete_last(screen, process, root, 3)
    second = delete_last(screen, process, root, 2)
    # The Edit menu names what Ctrl+Z would undo.
    e2e.wait_find(e2e.application, "menu item", "Undo Delete '%s'" % second, process)

    e2e.focus_grid(screen, process)
    e2e.keys(screen, "ctrl+z")
    e2e.wait_for(lambda: second in tasks(root) or None, what="the second deletion undone", process=process)
    e2e.wait_find(e2e.application, "menu item", "Undo Delete '%s'" % first, process)
    e2e.focus_grid(screen, process)
    e2e.keys(screen, "ctrl+z")
    e2e.wait_for(lambda: first in tasks(root) or None, what="the first deletion undone", process=process)
    e2e.wait_find(e2e.application, "menu item", "Redo Delete '%s'" % first, process)

    # The Undo History panel lists the run: the tick, both deletions, the two undone greyed.
    e2e.command(process, "Undo History")
    history = e2e.wait_find(e2e.application, "list", "Undo History", process, showing=True)
    e2e.wait_find(lambda: history, "list item", "Delete '%s'" % second, process)
    e2e.screenshot(screen, "undo-history.png", acc=e2e.main_window(process))

    e2e.stop(process)
    assert tasks(root) == ticked, "after a restart: %r, not %r" % (tasks(root), ticked)


def due_reminders(root):
    return sorted(task["name"] for task in e2e.dump(root)["tasks"]
                  if task["reminder"]["enabled"] and task["reminder"]["alarmTime"] and not task["done"])


def case_reminder_once(screen, root):
    # The generated database's reminders all lie in the past: they fire as the program starts.
    e2e.generate(root, 30)
    assert due_reminders(root), "the generated database has reminders to fire"

    process = e2e.start(screen, root, accessible=False)
    e2e.wait_for(lambda: not due_reminders(root) or None, what="the fired reminders saved", process=process)
    process.send_signal(signal.SIGKILL)
    process.wait(timeout=60)

    # Started again: no reminder fires, so there is no edit to undo ("Undo" names none).
    process = e2e.start(screen, root)
    e2e.main_window(process)
    time.sleep(3)  # the reminder check runs as the database loads; let it have run
    e2e.wait_find(e2e.application, "menu item", "Undo", process)
    app = e2e.application()
    fired = [item.name for item in e2e.find_all(app, "menu item") if item.name.startswith("Undo Reminder")]
    assert not fired, "a reminder fired again after SIGKILL and a restart: %r" % fired
    e2e.stop(process)


if __name__ == "__main__":
    e2e.main(globals())
