#!/usr/bin/python3
"""End-to-end runs of the real program in a virtual X screen.

Each case starts the program in a fresh application root under Xvfb, looks at its windows with
xdotool, answers its dialogs like a user would, and checks what it left on disk.
Usage: e2e_program.py PROGRAM CLI CASE
"""
import os
import signal
import struct
import time

import e2e_support as e2e


def start(screen, root):
    # Looked at with xdotool only: no accessibility bus runs here.
    return e2e.start(screen, root, accessible=False)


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
    e2e.wait_for(lambda: e2e.windows(screen, "Orlotask"), what="the main window", process=first)
    for folder in ("Data", "Dsk", "Sound", "Help"):
        assert os.path.isdir(os.path.join(root, folder)), folder
    assert os.path.isfile(os.path.join(root, "Help", "tips.txt"))
    assert os.path.getsize(e2e.database(root)) > 0
    second = start(screen, root)
    assert second.wait(timeout=60) == 0, "the second start must end by itself"
    # What is checked is that no second window comes: the first program answers the second's
    # request after the second has ended, and nothing says when it has, so it is given a while.
    time.sleep(1)
    assert len(e2e.windows(screen, "Orlotask")) == 1, "one window"
    e2e.stop(first)
    model = e2e.dump(root)
    assert model["version"] == 22, model["version"]
    assert [c["name"] for c in model["categories"]] == ["My Tasks"], model["categories"]
    assert model["tasks"] == []


def refused_case(screen, root, data, dialogs):
    """Starts on `data`, answers each dialog (title, keys) in turn, and checks that the
    program keeps running without a database and leaves the file as it was."""
    e2e.write_database(root, data)
    process = start(screen, root)
    for title, keys in dialogs:
        window = e2e.wait_for(lambda: e2e.windows(screen, title), what="the dialog " + title, process=process)[0]
        e2e.press(screen, window, keys)
        # The next dialog may have the same title: it is looked for once this one has gone.
        e2e.wait_for(lambda: window not in e2e.windows(screen, title), what="the dialog %s answered" % title,
                     process=process)
    e2e.wait_for(lambda: e2e.windows(screen, "Orlotask"), what="the main window", process=process)
    assert process.poll() is None, "the program keeps running"
    e2e.stop(process)
    assert e2e.read_database(root) == data, "the database file must be left as it was"


def case_higher_edition(screen, root):
    # Two messages, each in its own box.
    refused_case(screen, root, empty_database(edition=1), [("Orlotask", ["Return"]), ("Orlotask", ["Return"])])


def case_damaged(screen, root):
    refused_case(screen, root, empty_database()[:40], [("Orlotask", ["Return"])])


def case_refused_password(screen, root):
    refused_case(screen, root, empty_database(protected=True, password="pw"), [("Enter password", ["Escape"])])


def case_read_only_database(screen, root):
    """A database without write permission opens read-only, says so, and is never replaced."""
    e2e.generate(root, 20, seed=3)
    os.chmod(e2e.database(root), 0o400)
    data = e2e.read_database(root)
    inode = os.stat(e2e.database(root)).st_ino
    process = start(screen, root)
    box = e2e.wait_for(lambda: e2e.windows(screen, "Orlotask"), what="the read-only message", process=process)[0]
    e2e.press(screen, box, ["Return"])
    e2e.wait_for(lambda: e2e.windows(screen, "Orlotask \\(read-only\\)"), what="the read-only caption",
                 process=process)
    e2e.stop(process)
    info = os.stat(e2e.database(root))
    assert info.st_ino == inode, "the database file must not be replaced"
    assert info.st_mode & 0o7777 == 0o400, oct(info.st_mode)
    assert e2e.read_database(root) == data, "the database file must be left as it was"


def case_signal_closes_message_box(screen, root):
    """A shutdown signal while the load-error box is open closes it and ends the program."""
    data = empty_database()[:40]
    e2e.write_database(root, data)
    process = start(screen, root)
    # The box is mapped from its own event loop (Qt sends the request when the loop runs), so
    # once it shows the signal reaches the box's loop.
    e2e.wait_for(lambda: e2e.windows(screen, "Orlotask"), what="the load-error box", process=process)
    e2e.stop(process, seconds=30, failure="one signal must end the program while a message box is open")
    assert e2e.read_database(root) == data, "the database file must be left as it was"


def case_failed_save_on_signal(screen, root):
    """A signal-driven shutdown that cannot save leaves a recovery copy and says where."""
    e2e.generate(root, 20, seed=3)
    process = start(screen, root)
    e2e.wait_for(lambda: e2e.windows(screen, "Orlotask"), what="the main window", process=process)
    # The database's place taken by a folder: every save fails, also the retry.
    os.rename(e2e.database(root), e2e.database(root) + ".moved")
    os.makedirs(os.path.join(e2e.database(root), "in-the-way"))
    process.send_signal(signal.SIGTERM)
    code = process.wait(timeout=60)
    output = process.stdout.read().decode(errors="replace")
    assert code == 0, "exit code %d: %s" % (code, output)
    settings = os.path.join(root, "Dsk")
    copies = [name for name in os.listdir(settings) if name.startswith("recovery-") and name.endswith(".otdb")]
    assert len(copies) == 1, os.listdir(settings)
    copy = os.path.join(settings, copies[0])
    assert copy in output and "could not be saved" in output, output
    dumped = e2e.dump_file(copy)
    assert len(dumped["tasks"]) == 20, len(dumped["tasks"])


if __name__ == "__main__":
    e2e.main(globals(), accessible=False)
