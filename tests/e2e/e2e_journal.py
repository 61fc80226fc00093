#!/usr/bin/python3
"""End-to-end run of saving through the change journal in the real program: a task ticked done
in the grid is saved at once, so that killing the program with SIGKILL right after loses
nothing; the next orderly end leaves the database file complete by itself.
Usage: dbus-run-session -- e2e_journal.py PROGRAM CLI journal
"""
import os
import shutil
import signal
import tempfile

import e2e_support as e2e


def done_states(path):
    return {task["id"]: task["done"] for task in e2e.dump_file(path)["tasks"]}


def file_alone(root):
    """What the database file holds by itself, without the journal beside it."""
    folder = tempfile.mkdtemp(prefix="orlotask-e2e-alone-")
    try:
        copy = os.path.join(folder, "copy.otdb")
        shutil.copyfile(e2e.database(root), copy)
        return done_states(copy)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def changed(before, after):
    return sorted(task for task in after if before.get(task) != after[task])


def case_journal(screen, root):
    e2e.fresh_database_with(screen, root, "Buy milk\nPost the letter\nReturn the books")
    before = done_states(e2e.database(root))
    assert len(before) == 3 and not any(before.values()), before

    # Tick the first task in the grid with the keyboard; the save answers at once.
    process = e2e.start(screen, root)
    e2e.focus_grid(screen, process)
    e2e.keys(screen, "ctrl+Home", "space")
    e2e.wait_for(lambda: len(changed(before, done_states(e2e.database(root)))) == 1 or None,
                 what="the tick saved", process=process)
    ticked = done_states(e2e.database(root))
    assert sum(ticked.values()) == 1, ticked

    # Killed at once: no orderly end, no compaction.
    process.send_signal(signal.SIGKILL)
    process.wait(timeout=60)
    after_kill = done_states(e2e.database(root))
    assert after_kill == ticked, "the tick survives SIGKILL: %r" % changed(ticked, after_kill)

    # Started again and ended in order: the database file alone holds the tick.
    process = e2e.start(screen, root)
    e2e.main_window(process)
    e2e.stop(process)
    assert done_states(e2e.database(root)) == ticked, "the tick is still there after a restart"
    alone = file_alone(root)
    assert alone == ticked, "the file alone holds the tick: %r" % changed(ticked, alone)
    journal = e2e.database(root) + ".journal"
    if os.path.exists(journal):
        # Whatever is left of it (a header naming the file) adds nothing to the file.
        assert os.path.getsize(journal) < 4096, "the journal is emptied at the end: %d bytes" % os.path.getsize(journal)


if __name__ == "__main__":
    e2e.main(globals())
