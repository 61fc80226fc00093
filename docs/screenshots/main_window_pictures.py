#!/usr/bin/python3
"""Pictures of the main window for the README and the user guide, taken from the real program
on a virtual screen over a generated database of 1,000 tasks, driven through the accessibility
bus as the end-to-end runs drive it (their helpers are tests/e2e/e2e_support.py):

  main-window.png                 the window as it opens, the tasks grouped by category
  main-window-1000-tasks.png      the task list filtered by the category "Errands"
  category-panel.png              the same picture, for the page on categories
  layout-box.png                  the Layouts box open on two column layouts
  search-result.png               the Search result panel after a search for "invoice"

Usage: dbus-run-session -- main_window_pictures.py PROGRAM CLI main_window
The pictures go to ORLOTASK_SCREENSHOT_DIR (scripts/screenshots.sh sets it).
"""
import os
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
import e2e_support as e2e  # noqa: E402

import pyatspi  # noqa: E402

# The generated database of the README's picture: the same tasks on every run.
TASKS, SEED = 1000, 7
WIDTH, HEIGHT = 1280, 800


def case_main_window(screen, root):
    if not e2e.screenshot_folder():
        raise SystemExit("ORLOTASK_SCREENSHOT_DIR names no folder for the pictures")
    e2e.generate(root, TASKS, seed=SEED)
    database = e2e.read_database(root)
    window_and_category(screen, root)
    # Each run starts from the same file: the first one leaves the category chosen.
    e2e.write_database(root, database)
    layouts_and_search(screen, root)


def open_window(screen, root):
    """The program on the whole screen, the toolbars showing as much as they can."""
    process = e2e.start(screen, root)
    frame = e2e.main_window(process)
    close_reminders(process)
    window = e2e.window_of(screen, frame)
    fill_screen(screen, window, process)
    return process, frame, window


def fill_screen(screen, window, process):
    e2e.resize_window(screen, window, WIDTH, HEIGHT, process, at=(0, 0))


def close_reminders(process):
    """The generated tasks' reminders came due long ago: at start the program says that no mail
    server is set for their e-mails, then lists them in the reminder window. Both are closed as a
    user would, before any picture."""
    alert = e2e.wait_find(e2e.application, "alert", "Orlotask", process)
    e2e.do(e2e.wait_find(lambda: alert, "push button", "OK", process))
    reminders = e2e.wait_find(e2e.application, "dialog", "Reminder", process)
    e2e.do(e2e.wait_find(lambda: reminders, "push button", "Close", process))
    e2e.wait_gone("dialog", "Reminder", process)


def window_and_category(screen, root):
    process, frame, _ = open_window(screen, root)
    # The database is in once the Categories Bar lists its categories.
    panel = e2e.wait_find(lambda: frame, "frame", "Categories Bar", process)
    errands = e2e.wait_find(lambda: panel, ("table cell", "tree item", "list item"), "Errands", process)
    e2e.screenshot(screen, "main-window.png")

    # A category chosen in the Categories Bar, then the task list filtered by it.
    e2e.click(screen, errands)
    e2e.wait_state(errands, pyatspi.STATE_SELECTED, process, "'Errands' chosen")
    e2e.command(process, "Set Filter by 'Errands'")
    e2e.wait_find(e2e.application, "menu item", "Clear Filter by 'Errands'", process)
    # Its group opened with the keyboard, to show the tasks (the click gives the grid the focus).
    grid = e2e.task_grid(process)
    group = e2e.wait_find(lambda: grid, "table cell", "Category: Errands", process)
    e2e.click(screen, group)
    e2e.keys(screen, "Right")
    e2e.wait_for(lambda: grid.queryTable().nRows > 1, what="the group's tasks shown", process=process)
    e2e.screenshot(screen, "main-window-1000-tasks.png")
    folder = e2e.screenshot_folder()
    shutil.copyfile(os.path.join(folder, "main-window-1000-tasks.png"), os.path.join(folder, "category-panel.png"))
    e2e.stop(process)


def layouts_and_search(screen, root):
    process, _, window = open_window(screen, root)

    # A second layout saved, then the box opened on both.
    e2e.command(process, "Save Current Column Layout...")
    e2e.answer_prompt(process, "Name:", "Compact view")
    def chosen():
        box = e2e.layout_box(process)
        return box if box.name == "Compact view" else None
    box = e2e.wait_for(chosen, what="the new layout chosen", process=process)
    shown = set(e2e.visible_windows(screen))
    e2e.click(screen, box)
    e2e.wait_for(lambda: set(e2e.visible_windows(screen)) - shown, what="the Layouts box open", process=process)
    item = e2e.wait_find(e2e.application, "list item", "By category", process, showing=True)
    popup = item.parent.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    e2e.screenshot(screen, "layout-box.png", box=(0, max(0, popup.y - 8), 420, 170))
    e2e.keys(screen, "Escape")
    e2e.wait_for(lambda: set(e2e.visible_windows(screen)) == shown, what="the Layouts box closed", process=process)

    # The tasks whose name or note holds a word, listed under the grid.
    e2e.command(process, "Find Task(s)")
    e2e.answer_prompt(process, "Text:", "invoice")
    results = e2e.wait_find(e2e.application, "list", "Search result", process, showing=True)
    e2e.wait_for(lambda: e2e.find_all(results, "list item"), what="the tasks found", process=process)
    # Showing the panel moved the window down: back to the whole screen.
    fill_screen(screen, window, process)
    e2e.screenshot(screen, "search-result.png")
    e2e.stop(process)


if __name__ == "__main__":
    e2e.main(globals())
