#!/usr/bin/python3
"""End-to-end runs of the real program in a virtual X screen.

Each case starts the program in a fresh application root under Xvfb, looks at its windows with
xdotool, answers its dialogs like a user would, and checks what it left on disk.
Usage: e2e_program.py PROGRAM CLI CASE
"""
import json
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from virtual_screen import Screen, wait_for  # noqa: E402

PROGRAM = sys.argv[1]
CLI = sys.argv[2]
CASE = sys.argv[3]


def windows(screen, name):
    """Ids of the visible windows whose title is exactly `name`."""
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % name],
                            env=dict(os.environ, DISPLAY=screen.display), capture_output=True, text=True)
    return result.stdout.split()


def press(screen, window, keys):
    # No window manager runs on the virtual screen: give the window the keyboard focus
    # directly, then type as the user would.
    env = dict(os.environ, DISPLAY=screen.display)
    subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env, check=True)
    subprocess.run(["xdotool", "key"] + keys, env=env, check=True)


def start(screen, root):
    suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lsan.supp")
    env = dict(os.environ, DISPLAY=screen.display, ORLOTASK_HOME=root, QT_QPA_PLATFORM="xcb",
               XDG_CONFIG_HOME=os.path.join(root, "config"), XDG_DATA_HOME=os.path.join(root, "data-home"),
               LSAN_OPTIONS="suppressions=" + os.path.abspath(suppressions))
    return subprocess.Popen([PROGRAM], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)


def stop(process):
    process.send_signal(signal.SIGTERM)
    try:
        code = process.wait(timeout=60)
    except subprocess.TimeoutExpired:
        process.kill()
        raise AssertionError("the program did not end on SIGTERM")
    assert code == 0, "exit code %d: %s" % (code, process.stdout.read().decode(errors="replace"))


def database(root):
    return os.path.join(root, "Data", "tm_date.dat")


def write_database(root, data):
    os.makedirs(os.path.join(root, "Data"), exist_ok=True)
    with open(database(root), "wb") as f:
        f.write(data)


def text(value):
    raw = value.encode()
    return struct.pack("<i", len(raw)) + raw


def empty_database(edition=0, protected=False, password=""):
    """A version 22 database with one category, written from the layout."""
    return (struct.pack("<i", 22) + bytes([edition, 1 if protected else 0]) + text(password)
            + struct.pack("<i", 1) + text("{11111111-2222-4333-8444-555555555555}") + text("Inbox")
            + struct.pack("<ii", 1, 0) + struct.pack("<i", 0)
            + struct.pack("<i", 0)
            + text("{AAAAAAAA-2222-4333-8444-555555555555}") + text("") + text("{BBBBBBBB-2222-4333-8444-555555555555}")
            + text("WorkItem") + struct.pack("<ii", 0, 0)
            + struct.pack("<ii", 0, 0) + struct.pack("<i", 0) + text("") + text(""))


def case_first_start_and_second_start(screen, root):
    first = start(screen, root)
    wait_for(lambda: windows(screen, "Orlotask"), what="the main window", process=first)
    for folder in ("Data", "Dsk", "Sound", "Help"):
        assert os.path.isdir(os.path.join(root, folder)), folder
    assert os.path.isfile(os.path.join(root, "Help", "tips.txt"))
    assert os.path.getsize(database(root)) > 0
    second = start(screen, root)
    assert second.wait(timeout=60) == 0, "the second start must end by itself"
    time.sleep(1)
    assert len(windows(screen, "Orlotask")) == 1, "one window"
    stop(first)
    dumped = subprocess.run([CLI, "dump", database(root)], capture_output=True, text=True, check=True)
    model = json.loads(dumped.stdout)
    assert model["version"] == 22, model["version"]
    assert [c["name"] for c in model["categories"]] == ["My Tasks"], model["categories"]
    assert model["tasks"] == []


def refused_case(screen, root, data, dialogs):
    """Starts on `data`, answers each dialog (title, keys) in turn, and checks that the
    program keeps running without a database and leaves the file as it was."""
    write_database(root, data)
    process = start(screen, root)
    for title, keys in dialogs:
        window = wait_for(lambda: windows(screen, title), what="the dialog " + title, process=process)[0]
        press(screen, window, keys)
        time.sleep(0.5)
    wait_for(lambda: windows(screen, "Orlotask"), what="the main window", process=process)
    assert process.poll() is None, "the program keeps running"
    stop(process)
    with open(database(root), "rb") as f:
        assert f.read() == data, "the database file must be left as it was"


def case_higher_edition(screen, root):
    # Two messages, each in its own box.
    refused_case(screen, root, empty_database(edition=1), [("Orlotask", ["Return"]), ("Orlotask", ["Return"])])


def case_damaged(screen, root):
    refused_case(screen, root, empty_database()[:40], [("Orlotask", ["Return"])])


def case_refused_password(screen, root):
    refused_case(screen, root, empty_database(protected=True, password="pw"), [("Enter password", ["Escape"])])


def case_read_only_database(screen, root):
    """A database without write permission opens read-only, says so, and is never replaced."""
    os.makedirs(os.path.join(root, "Data"))
    subprocess.run([CLI, "generate", "--tasks", "20", "--seed", "3", database(root)], check=True)
    os.chmod(database(root), 0o400)
    with open(database(root), "rb") as f:
        data = f.read()
    inode = os.stat(database(root)).st_ino
    process = start(screen, root)
    box = wait_for(lambda: windows(screen, "Orlotask"), what="the read-only message", process=process)[0]
    press(screen, box, ["Return"])
    wait_for(lambda: windows(screen, "Orlotask \\(read-only\\)"), what="the read-only caption", process=process)
    stop(process)
    info = os.stat(database(root))
    assert info.st_ino == inode, "the database file must not be replaced"
    assert info.st_mode & 0o7777 == 0o400, oct(info.st_mode)
    with open(database(root), "rb") as f:
        assert f.read() == data, "the database file must be left as it was"


def case_signal_closes_message_box(screen, root):
    """A shutdown signal while the load-error box is open closes it and ends the program."""
    data = empty_database()[:40]
    write_database(root, data)
    process = start(screen, root)
    wait_for(lambda: windows(screen, "Orlotask"), what="the load-error box", process=process)
    time.sleep(0.5)
    process.send_signal(signal.SIGTERM)
    try:
        code = process.wait(timeout=30)
    except subprocess.TimeoutExpired:
        process.kill()
        raise AssertionError("one signal must end the program while a message box is open")
    assert code == 0, "exit code %d" % code
    with open(database(root), "rb") as f:
        assert f.read() == data, "the database file must be left as it was"


def case_failed_save_on_signal(screen, root):
    """A signal-driven shutdown that cannot save leaves a recovery copy and says where."""
    os.makedirs(os.path.join(root, "Data"))
    subprocess.run([CLI, "generate", "--tasks", "20", "--seed", "3", database(root)], check=True)
    process = start(screen, root)
    wait_for(lambda: windows(screen, "Orlotask"), what="the main window", process=process)
    # The database's place taken by a folder: every save fails, also the retry.
    os.rename(database(root), database(root) + ".moved")
    os.makedirs(os.path.join(database(root), "in-the-way"))
    process.send_signal(signal.SIGTERM)
    code = process.wait(timeout=60)
    output = process.stdout.read().decode(errors="replace")
    assert code == 0, "exit code %d: %s" % (code, output)
    settings = os.path.join(root, "Dsk")
    copies = [name for name in os.listdir(settings) if name.startswith("recovery-") and name.endswith(".otdb")]
    assert len(copies) == 1, os.listdir(settings)
    copy = os.path.join(settings, copies[0])
    assert copy in output and "could not be saved" in output, output
    dumped = json.loads(subprocess.run([CLI, "dump", copy], capture_output=True, text=True, check=True).stdout)
    assert len(dumped["tasks"]) == 20, len(dumped["tasks"])


def main(cases=None):
    """Runs the case named on the command line, from `cases` (this module's by default)."""
    root = tempfile.mkdtemp(prefix="orlotask-e2e-")
    try:
        with Screen() as screen:
            (cases or globals())["case_" + CASE](screen, root)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    print("ok:", CASE)


if __name__ == "__main__":
    main()
