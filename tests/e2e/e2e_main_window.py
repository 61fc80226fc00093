#!/usr/bin/python3
"""End-to-end run of the main window, driven through the desktop's accessibility bus (AT-SPI)
by the names users see, as a screen reader or a test robot would.

Runs inside its own D-Bus session (dbus-run-session) with a private accessibility bus and a
virtual X screen. Usage: dbus-run-session -- e2e_main_window.py PROGRAM CLI CASE
"""
import e2e_support as e2e


def case_main_window(screen, root):
    process = e2e.start(screen, root)
    e2e.main_window(process)

    # A category through its dialog.
    e2e.command(process, "New Category")
    dialog = e2e.wait_find(e2e.application, "dialog", "Create Category", process)
    name = e2e.wait_find(lambda: dialog, "text", "Name", process)
    name.queryEditableText().setTextContents("Errands")
    e2e.do(e2e.wait_find(lambda: dialog, "push button", "OK", process))
    e2e.wait_for(lambda: [c["name"] for c in e2e.dump(root)["categories"]] == ["My Tasks", "Errands"] or None,
                 what="the new category saved", process=process)

    # Three lines of text pasted as new tasks into the category focused in the tree.
    e2e.set_clipboard(screen, "Buy milk\nPost the letter\nReturn the books\n")
    e2e.command(process, "Paste New Task(s)")

    def tasks():
        model = e2e.dump(root)
        errands = [c["id"] for c in model["categories"] if c["name"] == "Errands"]
        return [t for t in model["tasks"] if errands and t["category"] == errands[0]]
    e2e.wait_for(lambda: len(tasks()) == 3 or None, what="three pasted tasks saved", process=process)

    # Tick one done with the keyboard: saved at once.
    e2e.focus_grid(screen, process)
    e2e.keys(screen, "ctrl+Home", "space")
    e2e.wait_for(lambda: sum(1 for t in tasks() if t["done"]) == 1 or None, what="one task saved done",
                 process=process)

    # Filter the task list by the category: the command names it, then offers to clear it.
    e2e.command(process, "Set Filter by 'Errands'")
    e2e.wait_find(e2e.application, "menu item", "Clear Filter by 'Errands'", process)

    # The layout as the user leaves it: the search result panel shown, the navigation bar hidden.
    e2e.command(process, "Search result")
    e2e.command(process, "Navigation Bar")
    frame = e2e.main_window(process)
    e2e.wait_for(lambda: e2e.showing(e2e.find(frame, "frame", "Search result")) or None,
                 what="the search result panel shown", process=process)
    e2e.wait_for(lambda: not e2e.showing(e2e.find(frame, "frame", "Navigation Bar")) or None,
                 what="the navigation bar hidden", process=process)
    e2e.stop(process)
    model = e2e.dump(root)
    errands = [c["id"] for c in model["categories"] if c["name"] == "Errands"]
    category_filter = [f for f in model["filters"]["work"]["conditions"] if f["key"] == "FCategory"]
    assert [i["key"] for i in category_filter[0]["items"]] == errands, category_filter

    # After a restart: both panels as they were left. They are placed together once the window
    # is laid out, so the navigation bar is looked at once the search result panel shows.
    process = e2e.start(screen, root)
    frame = e2e.main_window(process)
    e2e.wait_for(lambda: e2e.showing(e2e.find(frame, "frame", "Search result")) or None,
                 what="the search result panel shown again", process=process)
    navigation = e2e.find(frame, "frame", "Navigation Bar")
    assert navigation is None or not e2e.showing(navigation), "the navigation bar stays hidden"
    e2e.stop(process)


if __name__ == "__main__":
    e2e.main(globals())
