#!/usr/bin/python3
"""End-to-end run of the main window, driven through the desktop's accessibility bus (AT-SPI)
by the names users see, as a screen reader or a test robot would.

Runs inside its own D-Bus session (dbus-run-session) with a private accessibility bus and a
virtual X screen. Usage: dbus-run-session -- e2e_main_window.py PROGRAM CLI CASE
"""
import json
import os
import subprocess
import time

import e2e_program as base  # Screen, wait_for, stop, database

import pyatspi
from gi.repository import Atspi, GLib

PROGRAM, CLI, CASE = base.PROGRAM, base.CLI, base.CASE


# Short replies: a command that opens a modal dialog does not answer until the dialog closes.
Atspi.set_timeout(3000, 15000)


def start(screen, root, extra_env=None):
    env = dict(os.environ, DISPLAY=screen.display, ORLOTASK_HOME=root, QT_QPA_PLATFORM="xcb",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", XDG_CONFIG_HOME=os.path.join(root, "config"),
               XDG_DATA_HOME=os.path.join(root, "data-home"),
               LSAN_OPTIONS="suppressions=" + os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lsan.supp"))
    env.update(extra_env or {})
    return subprocess.Popen([PROGRAM], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)


def application(name="Orlotask"):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def find(root, role, name, showing=False):
    """The first accessible below `root` with this role name (or one of these) and name."""
    roles = (role,) if isinstance(role, str) else role

    def match(acc):
        try:
            if acc.getRoleName() not in roles or acc.name != name:
                return False
            return not showing or acc.getState().contains(pyatspi.STATE_SHOWING)
        except Exception:
            return False
    return pyatspi.findDescendant(root, match)


def wait_find(root_fn, role, name, process, seconds=60, showing=False):
    def look():
        root = root_fn()
        return find(root, role, name, showing) if root is not None else None
    return base.wait_for(look, seconds=seconds, what="%s '%s'" % (role, name), process=process)


def do(acc, action_name=None):
    """Runs the accessible's default action (click, press, toggle). An action that opens a modal
    dialog answers only once the dialog closes: its missing reply is expected, not an error."""
    actions = acc.queryAction()
    index = 0
    if action_name is not None:
        names = [actions.getName(i) for i in range(actions.nActions)]
        index = names.index(action_name)
    try:
        actions.doAction(index)
    except GLib.Error as error:
        if "Did not receive a reply" not in str(error):
            raise


def command(process, caption):
    """Runs a command by its caption, through the menu item that shows it."""
    item = wait_find(application, "menu item", caption, process)
    base.wait_for(lambda: item.getState().contains(pyatspi.STATE_ENABLED), what="'%s' enabled" % caption,
                  process=process)
    do(item)
    time.sleep(0.5)


def set_clipboard(screen, text):
    # xclip keeps serving the selection in the background until another owner takes it.
    subprocess.Popen(["xclip", "-selection", "clipboard"], stdin=subprocess.PIPE,
                     env=dict(os.environ, DISPLAY=screen.display)).communicate(text.encode())


def dump(root):
    result = subprocess.run([CLI, "dump", base.database(root)], capture_output=True, text=True, check=True)
    return json.loads(result.stdout)


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def case_main_window(screen, root):
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                           env=dict(os.environ, DISPLAY=screen.display),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        run_main_window(screen, root)
    finally:
        bus.terminate()


def run_main_window(screen, root):
    process = start(screen, root)
    wait_find(application, "frame", "Orlotask", process)

    # A category through its dialog.
    command(process, "New Category")
    dialog = wait_find(application, "dialog", "Create Category", process)
    name = wait_find(lambda: dialog, "text", "Name", process)
    name.queryEditableText().setTextContents("Errands")
    do(wait_find(lambda: dialog, "push button", "OK", process))
    base.wait_for(lambda: [c["name"] for c in dump(root)["categories"]] == ["My Tasks", "Errands"] or None,
                  what="the new category saved", process=process)

    # Three lines of text pasted as new tasks into the category focused in the tree.
    set_clipboard(screen, "Buy milk\nPost the letter\nReturn the books\n")
    command(process, "Paste New Task(s)")

    def tasks():
        model = dump(root)
        errands = [c["id"] for c in model["categories"] if c["name"] == "Errands"]
        return [t for t in model["tasks"] if errands and t["category"] == errands[0]]
    base.wait_for(lambda: len(tasks()) == 3 or None, what="three pasted tasks saved", process=process)

    # Tick one done with the keyboard: saved at once.
    grid = wait_find(application, ("tree table", "table", "tree"), "Tasks list", process)
    grid.queryComponent().grabFocus()
    subprocess.run(["xdotool", "key", "ctrl+Home", "space"], env=dict(os.environ, DISPLAY=screen.display), check=True)
    base.wait_for(lambda: sum(1 for t in tasks() if t["done"]) == 1 or None, what="one task saved done",
                  process=process)

    # Filter the task list by the category: the command names it, then offers to clear it.
    command(process, "Set Filter by 'Errands'")
    wait_find(application, "menu item", "Clear Filter by 'Errands'", process)

    # The layout as the user leaves it: the search result panel shown, the navigation bar hidden.
    command(process, "Search result")
    command(process, "Navigation Bar")
    base.stop(process)
    model = dump(root)
    errands = [c["id"] for c in model["categories"] if c["name"] == "Errands"]
    category_filter = [f for f in model["filters"]["work"]["conditions"] if f["key"] == "FCategory"]
    assert [i["key"] for i in category_filter[0]["items"]] == errands, category_filter

    process = start(screen, root)
    frame = wait_find(application, "frame", "Orlotask", process)
    time.sleep(1)
    search = find(frame, "frame", "Search result")
    navigation = find(frame, "frame", "Navigation Bar")
    assert search is not None and showing(search), "the search result panel is shown again"
    assert navigation is None or not showing(navigation), "the navigation bar stays hidden"
    base.stop(process)


if __name__ == "__main__":
    base.main(globals())
