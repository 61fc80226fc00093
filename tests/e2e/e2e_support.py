"""What the end-to-end runs share: the real program started in a fresh application root on a
virtual X screen, its controls found through the desktop's accessibility bus (AT-SPI) by the
names users see, keys, clicks and screenshots as a user would make them, and waiting on
conditions with a deadline instead of sleeping.

Every run is called as SCRIPT PROGRAM CLI CASE [MORE...]; main() runs the calling script's
function case_CASE with the screen and a temporary application root. With
ORLOTASK_SCREENSHOT_DIR set, screenshot() leaves pictures there (scripts/screenshots.sh uses
them for docs/); without it, it does nothing.
"""
import contextlib
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
from virtual_screen import Screen, wait_for  # noqa: E402,F401

import pyatspi  # noqa: E402
from gi.repository import Atspi, GLib  # noqa: E402

PROGRAM, CLI, CASE = sys.argv[1:4]
MORE = sys.argv[4:]
LSAN_SUPPRESSIONS = os.path.abspath(os.path.join(HERE, "..", "lsan.supp"))
# The grid's role differs between Qt versions.
GRID_ROLES = ("tree table", "table", "tree")

# Short replies: a command that opens a modal dialog does not answer until the dialog closes, and
# a run waits for that reply's timeout. No longer one while the program starts (the library's
# default grace of 15 s held each such command of a run's first seconds that long): the look-ups
# of a program still starting are tried again instead.
Atspi.set_timeout(3000, 0)


# --- The program and its files ------------------------------------------------------------

def start(screen, root, accessible=True, extra_env=None):
    """The program in the application root `root`, its output kept for failure messages. An
    accessible one answers on the accessibility bus (accessibility_bus() must be running)."""
    env = dict(os.environ, DISPLAY=screen.display, ORLOTASK_HOME=root, QT_QPA_PLATFORM="xcb",
               XDG_CONFIG_HOME=os.path.join(root, "config"), XDG_DATA_HOME=os.path.join(root, "data-home"),
               LSAN_OPTIONS="suppressions=" + LSAN_SUPPRESSIONS)
    if accessible:
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    env.update(extra_env or {})
    return subprocess.Popen([PROGRAM], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)


def stop(process, seconds=60, failure="the program did not end on SIGTERM"):
    """Ends the program as the desktop does at logout; it must end cleanly, within `seconds`."""
    process.send_signal(signal.SIGTERM)
    try:
        code = process.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        process.kill()
        raise AssertionError(failure)
    assert code == 0, "exit code %d: %s" % (code, process.stdout.read().decode(errors="replace"))


def database(root):
    return os.path.join(root, "Data", "tm_date.dat")


def write_database(root, data):
    os.makedirs(os.path.join(root, "Data"), exist_ok=True)
    with open(database(root), "wb") as f:
        f.write(data)


def read_database(root):
    with open(database(root), "rb") as f:
        return f.read()


def cli(*args):
    """The command-line companion's output; it must succeed."""
    return subprocess.run([CLI] + list(args), capture_output=True, text=True, check=True).stdout


def generate(root, tasks, seed=None):
    """A generated database of `tasks` tasks (grouped by category) in the application root."""
    os.makedirs(os.path.join(root, "Data"), exist_ok=True)
    cli("generate", "--tasks", str(tasks), *(["--seed", str(seed)] if seed is not None else []), database(root))


def add_tasks(root, category, lines):
    cli("add", database(root), "--category", category, lines)


def fresh_database_with(screen, root, lines):
    """The database a first start creates, with a task for each line in its one category "My
    Tasks" (ungrouped, as a new user has it)."""
    process = start(screen, root)
    main_window(process)
    stop(process)
    add_tasks(root, "My Tasks", lines)


def dump_file(path):
    return json.loads(cli("dump", path))


def dump(root):
    """The application root's database as the command-line tool reads it."""
    return dump_file(database(root))


# --- The X screen: windows, keys, mouse, clipboard ------------------------------------------

def x_env(screen):
    return dict(os.environ, DISPLAY=screen.display)


def xdotool(screen, *args):
    subprocess.run(["xdotool"] + list(args), env=x_env(screen), check=True)


def visible_windows(screen):
    """Ids of every visible window, pop-up menus included (the accessibility bus does not
    list a tool button's menu)."""
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--classname", "."],
                            env=x_env(screen), capture_output=True, text=True)
    return result.stdout.split()


def windows(screen, name):
    """Ids of the visible windows whose title matches `name` (a regular expression) whole."""
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % name],
                            env=x_env(screen), capture_output=True, text=True)
    return result.stdout.split()


def keys(screen, *names, delay=80):
    """Types the keys (xdotool names) to whatever has the keyboard focus."""
    xdotool(screen, "key", "--delay", str(delay), *names)


def type_text(screen, text, delay=40):
    xdotool(screen, "type", "--delay", str(delay), text)


def press(screen, window, names):
    # No window manager runs on the virtual screen: give the window the keyboard focus
    # directly, then type as the user would.
    xdotool(screen, "windowfocus", "--sync", window)
    xdotool(screen, "key", *names)


def click(screen, acc):
    """Clicks the middle of a control with the mouse, as a user would."""
    box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xdotool(screen, "mousemove", "--sync", str(box.x + box.width // 2), str(box.y + box.height // 2), "click", "1")


def set_clipboard(screen, text):
    # xclip keeps serving the selection in the background until another owner takes it.
    subprocess.Popen(["xclip", "-selection", "clipboard"], stdin=subprocess.PIPE,
                     env=x_env(screen)).communicate(text.encode())


def geometry(screen, window):
    """The window's place and size as xdotool tells them (X, Y, WIDTH, HEIGHT as texts)."""
    shown = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=x_env(screen),
                           capture_output=True, text=True).stdout
    return dict(line.split("=", 1) for line in shown.split() if "=" in line)


def resize_window(screen, window, width, height, process=None, at=None):
    """Gives the window (an X id) this size, and this place (x, y) if given, and waits until the
    server has them."""
    if at is not None:
        xdotool(screen, "windowmove", window, str(at[0]), str(at[1]))
    xdotool(screen, "windowsize", window, str(width), str(height))
    wanted = {"WIDTH": str(width), "HEIGHT": str(height)}
    if at is not None:
        wanted.update(X=str(at[0]), Y=str(at[1]))

    def placed():
        values = geometry(screen, window)
        return all(values.get(key) == value for key, value in wanted.items())
    wait_for(placed, what="the window at %dx%d" % (width, height), process=process)


# --- The accessibility bus ------------------------------------------------------------------

@contextlib.contextmanager
def accessibility_bus(screen):
    """A private accessibility bus inside the run's own D-Bus session (dbus-run-session)."""
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=x_env(screen),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        yield bus
    finally:
        bus.terminate()
        bus.wait(timeout=30)


def application(name="Orlotask"):
    """The program on the accessibility bus; None before it is there or while it is too busy
    starting to answer."""
    try:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
    except GLib.Error:
        pass
    return None


def has_state(acc, state):
    try:
        return acc is not None and acc.getState().contains(state)
    except Exception:
        # An object that went away between the look-up and the question.
        return False


def showing(acc):
    return has_state(acc, pyatspi.STATE_SHOWING)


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


def find_all(root, role, name=None):
    """Every accessible below `root` with this role name (or one of these), and this name if given."""
    roles = (role,) if isinstance(role, str) else role

    def match(acc):
        try:
            return acc.getRoleName() in roles and (name is None or acc.name == name)
        except Exception:
            return False
    return pyatspi.findAllDescendants(root, match)


def wait_find(root_fn, role, name, process, seconds=60, showing=False):
    """Waits for find() below the root that `root_fn` gives at each try."""
    def look():
        try:
            root = root_fn()
            return find(root, role, name, showing) if root is not None else None
        except GLib.Error:
            # No reply in time: the program is busy (starting, loading); asked again.
            return None
    return wait_for(look, seconds=seconds, what="%s '%s'" % (role, name), process=process)


def wait_gone(role, name, process, what=None):
    """Waits until the program shows no accessible of this role and name any more."""
    def gone():
        app = application()
        return app is not None and find(app, role, name, showing=True) is None
    wait_for(gone, what=what or "%s '%s' closed" % (role, name), process=process)


def wait_state(acc, state, process, what):
    return wait_for(lambda: has_state(acc, state), what=what, process=process)


def dialog_with(process, role, name):
    """The dialog holding a control of this role and name, and that control (for prompts whose
    title changes with what they ask)."""
    def look():
        app = application()
        for dialog in find_all(app, "dialog") if app is not None else []:
            control = find(dialog, role, name)
            if control is not None:
                return dialog, control
        return None
    return wait_for(look, what="a dialog with %s '%s'" % (role, name), process=process)


def answer_prompt(process, field_name, text):
    """Types the text into the field of the text prompt that shows it, and confirms with Ok."""
    dialog, field = dialog_with(process, "text", field_name)
    field.queryEditableText().setTextContents(text)
    do(wait_find(lambda: dialog, "push button", "Ok", process))
    wait_for(lambda: not showing(dialog), what="the prompt with '%s' closed" % field_name, process=process)


def layout_box(process):
    """The "Layouts" box of the "Column Layouts" toolbar (a box without an edit field is named by
    its current item on the accessibility bus)."""
    toolbar = wait_find(application, "tool bar", "Column Layouts", process, showing=True)
    return wait_for(lambda: pyatspi.findDescendant(toolbar, lambda acc: acc.getRoleName() == "combo box"),
                    what="the Layouts box", process=process)


def main_window(process):
    """The main window once it answers on the accessibility bus."""
    return wait_find(application, "frame", "Orlotask", process)


def task_grid(process):
    return wait_find(application, GRID_ROLES, "Tasks list", process)


def top_level(acc):
    """The window (frame or dialog) that holds the accessible."""
    while acc.parent is not None and acc.parent.getRoleName() != "application":
        acc = acc.parent
    return acc


def window_of(screen, acc):
    """The X window of the accessible's window: the visible one of its title, where it is."""
    window = top_level(acc)
    box = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    candidates = windows(screen, re.escape(window.name))
    if len(candidates) == 1:
        return candidates[0]
    for candidate in candidates:
        values = geometry(screen, candidate)
        if values.get("WIDTH") == str(box.width) and values.get("HEIGHT") == str(box.height):
            return candidate
    raise AssertionError("no X window for '%s'" % window.name)


def focus(screen, acc, process, what="the keyboard focus"):
    """Gives the control the keyboard focus and waits until it has it, so that keys typed next
    reach it. Its window is made the active one first, as a click on it would: no window manager
    does that on the virtual screen (the main window stays inactive when a dialog closes)."""
    xdotool(screen, "windowfocus", "--sync", window_of(screen, acc))
    acc.queryComponent().grabFocus()
    wait_state(acc, pyatspi.STATE_FOCUSED, process, what)
    return acc


def focus_grid(screen, process):
    return focus(screen, task_grid(process), process, "the task grid focused")


def focused_row(grid):
    """The row number and texts of the row whose cell the grid marks as focused or selected;
    None without one."""
    cell = pyatspi.findDescendant(grid, lambda acc: acc.getRoleName() == "table cell" and (
        has_state(acc, pyatspi.STATE_FOCUSED) or has_state(acc, pyatspi.STATE_SELECTED)))
    if cell is None:
        return None
    table = grid.queryTable()
    row = table.getRowAtIndex(cell.getIndexInParent())
    return row, [table.getAccessibleAt(row, column).name for column in range(table.nColumns)]


def text_of(acc):
    text = acc.queryText()
    return text.getText(0, text.characterCount)


def text_attributes(acc, offset):
    """The text attributes of the character at `offset`, as a dictionary (AT-SPI gives them as
    a dictionary, a list or a text, depending on its version)."""
    attributes = acc.queryText().getAttributes(offset)[0]
    if isinstance(attributes, dict):
        return attributes
    items = attributes.split(";") if isinstance(attributes, str) else list(attributes)
    pairs = [item.split(":", 1) for item in items if ":" in item]
    return {key.strip(): value.strip() for key, value in pairs}


def bold(attributes):
    return attributes.get("weight") in ("bold", "700")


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
    """Runs a command by its caption, through the menu item that shows it, once it is enabled.
    The action has run when this returns (or its modal dialog is open)."""
    item = wait_find(application, "menu item", caption, process)
    wait_state(item, pyatspi.STATE_ENABLED, process, "'%s' enabled" % caption)
    do(item)


# --- Screenshots ------------------------------------------------------------------------------

def screenshot_folder():
    """The folder asked for pictures (ORLOTASK_SCREENSHOT_DIR), or None: no pictures then."""
    folder = os.environ.get("ORLOTASK_SCREENSHOT_DIR")
    if folder:
        os.makedirs(folder, exist_ok=True)
    return folder or None


def screenshot(screen, name, acc=None, window="root", box=None):
    """A picture of the whole screen, of one X window (an id), of one accessible, or of a box
    (x, y, width, height) of the screen, once the screen has stopped changing, when pictures are
    asked for. The file holds no time stamps: the same pixels give the same bytes."""
    folder = screenshot_folder()
    if folder is None:
        return
    if acc is not None:
        extents = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        box = (extents.x, extents.y, extents.width, extents.height)
    crop = ["-crop", "%dx%d+%d+%d" % (box[2], box[3], box[0], box[1]), "+repage"] if box else []
    target = os.path.join(folder, name)

    def grab(path):
        subprocess.run(["import", "-window", window] + crop + ["-define", "png:exclude-chunks=date,time", path],
                       env=x_env(screen), check=True)
    settled(grab, target)


def settled(grab, target, seconds=20):
    """Grabs into `target` until two grabs half a second apart are the same: the program has
    painted what it was asked to. A blinking text cursor can keep that from happening; the last
    grab is kept when the time is up."""
    previous = target + ".previous.png"
    grab(previous)
    deadline = time.time() + seconds
    try:
        while True:
            # Half a second without a change is what "stopped changing" means here.
            time.sleep(0.5)
            grab(target)
            with open(previous, "rb") as a, open(target, "rb") as b:
                if a.read() == b.read() or time.time() > deadline:
                    return
            os.replace(target, previous)
    finally:
        if os.path.exists(previous):
            os.remove(previous)


# --- The run ------------------------------------------------------------------------------------

def main(cases, accessible=True):
    """Runs the case named on the command line from `cases` (the calling script's globals())
    in a fresh application root on its own virtual screen, with a private accessibility bus
    unless the case looks at the windows with xdotool only."""
    root = tempfile.mkdtemp(prefix="orlotask-e2e-")
    try:
        with Screen() as screen, accessibility_bus(screen) if accessible else contextlib.nullcontext():
            cases["case_" + CASE](screen, root)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    print("ok:", CASE)
