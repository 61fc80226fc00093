#!/usr/bin/python3
"""End-to-end run of finding tasks and of named column layouts, driven through the accessibility
bus (AT-SPI) by the names users see.

Usage: dbus-run-session -- e2e_find_and_layouts.py PROGRAM CLI CASE
"""
import re

import e2e_support as e2e


def layout_names(process):
    return [item.name for item in e2e.find_all(e2e.layout_box(process), ("list item", "menu item"))]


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
    e2e.generate(root, 40, seed=3)
    process = e2e.start(screen, root)
    e2e.main_window(process)
    assert layout_names(process) == ["By category"], layout_names(process)

    # The arrangement saved under a new name; the prompt proposes the current layout's name.
    e2e.command(process, "Save Current Column Layout...")
    dialog, field = e2e.dialog_with(process, "text", "Name:")
    assert dialog.name == "By category", dialog.name
    e2e.answer_prompt(process, "Name:", "Compact view")
    e2e.wait_for(lambda: layout_names(process) == ["By category", "Compact view"] or None,
                 what="the new layout listed", process=process)
    e2e.stop(process)
    layouts = e2e.dump(root)["columnLayouts"]
    assert [(l["name"], l["kind"]) for l in layouts["layouts"]] == [("By category", 0), ("Standard", 1), ("Compact view", 0)], layouts
    assert layouts["current"]["0"] == "Compact view", layouts["current"]

    # Listed again after a restart, and still the current one.
    process = e2e.start(screen, root)
    e2e.main_window(process)
    assert layout_names(process) == ["By category", "Compact view"], layout_names(process)
    assert e2e.layout_box(process).name == "Compact view", e2e.layout_box(process).name

    # A word of a task's note that its name lacks, searched in lower case.
    model = e2e.dump(root)
    task, word = word_of_a_note(model)
    expected = matches(model, word)
    grid = e2e.task_grid(process)

    def focused_row():
        """The texts of the row the grid marks as focused or selected."""
        row = e2e.focused_row(grid)
        return row[1] if row is not None else []
    assert task["name"] not in focused_row(), "the task is not focused before the search"
    e2e.command(process, "Find Task(s)")
    e2e.answer_prompt(process, "Text:", word.lower())
    results = e2e.wait_find(e2e.application, "list", "Search result", process, showing=True)

    def listed():
        return [item.name for item in e2e.find_all(results, "list item")]
    e2e.wait_for(lambda: listed() == expected or None, what="the results %s (have %s)" % (expected, listed()),
                 process=process)

    # Jump to the task: the list has the focus and its first row is current, so down to the task's
    # row, then Enter. Its row becomes the grid's focused row; the task editor that opens too is
    # closed again with Escape.
    row = expected.index(task["name"])
    e2e.keys(screen, *(["Down"] * row + ["Return"]), delay=150)
    e2e.wait_find(e2e.application, "dialog", "Edit Task", process, showing=True)
    e2e.keys(screen, "Escape")
    e2e.wait_gone("dialog", "Edit Task", process)
    e2e.wait_for(lambda: task["name"] in focused_row() or None,
                 what="the grid focused on '%s' (has %s)" % (task["name"], focused_row()), process=process)
    e2e.stop(process)


if __name__ == "__main__":
    e2e.main(globals())
