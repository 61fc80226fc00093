#!/usr/bin/python3
"""End-to-end run of saving through the change journal in the real program: a task ticked done
in the grid is saved at once, so that killing the program with SIGKILL right after loses
nothing; the next orderly end leaves the database file complete by itself.
Usage: dbus-run-session -- e2e_journal.py PROGRAM CLI journal
"""
import json
import os
import shutil
import signal
import subprocess
import tempfile
import time

import e2e_program as base
import e2e_main_window as ui


def case_journal(screen, root):
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                           env=dict(os.environ, DISPLAY=screen.display),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        run_journal(screen, root)
    finally:
        bus.terminate()


def done_states(path):
    result = subprocess.run([base.CLI, "dump", path], capture_output=True, text=True, check=True)
    return {task["id"]: task["done"] for task in json.loads(result.stdout)["tasks"]}


def file_alone(root):
    """What the database file holds by itself, without the journal beside it."""
    folder = tempfile.mkdtemp(prefix="orlotask-e2e-alone-")
    try:
        copy = os.path.join(folder, "copy.otdb")
        shutil.copyfile(base.database(root), copy)
        return done_states(copy)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def changed(before, after):
    return sorted(task for task in after if before.get(task) != after[task])


def run_journal(screen, root):
    # A fresh database with three tasks in its one category (ungrouped, as a new user has it).
    process = ui.start(screen, root)
    ui.wait_find(ui.application, "frame", "Orlotask", process)
    base.stop(process)
    subprocess.run([base.CLI, "add", base.database(root), "--category", "My Tasks",
                    "Buy milk\nPost the letter\nReturn the books"], check=True, stdout=subprocess.DEVNULL)
    before = done_states(base.database(root))
    assert len(before) == 3 and not any(before.values()), before

    # Tick the first task in the grid with the keyboard; the save answers at once.
    process = ui.start(screen, root)
    grid = ui.wait_find(ui.application, ("tree table", "table", "tree"), "Tasks list", process)
    grid.queryComponent().grabFocus()
    time.sleep(0.5)
    subprocess.run(["xdotool", "key", "ctrl+Home", "space"], env=dict(os.environ, DISPLAY=screen.display),
                   check=True)
    base.wait_for(lambda: len(changed(before, done_states(base.database(root)))) == 1 or None,
                  what="the tick saved", process=process)
    ticked = done_states(base.database(root))
    assert sum(ticked.values()) == 1, ticked

    # Killed at once: no orderly end, no compaction.
    process.send_signal(signal.SIGKILL)
    process.wait(timeout=60)
    after_kill = done_states(base.database(root))
    assert after_kill == ticked, "the tick survives SIGKILL: %r" % changed(ticked, after_kill)

    # Started again and ended in order: the database file alone holds the tick.
    process = ui.start(screen, root)
    ui.wait_find(ui.application, "frame", "Orlotask", process)
    base.stop(process)
    assert done_states(base.database(root)) == ticked, "the tick is still there after a restart"
    alone = file_alone(root)
    assert alone == ticked, "the file alone holds the tick: %r" % changed(ticked, alone)
    journal = base.database(root) + ".journal"
    if os.path.exists(journal):
        # Whatever is left of it (a header naming the file) adds nothing to the file.
        assert os.path.getsize(journal) < 4096, "the journal is emptied at the end: %d bytes" % os.path.getsize(journal)


if __name__ == "__main__":
    base.main(globals())
