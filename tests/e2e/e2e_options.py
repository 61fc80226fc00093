#!/usr/bin/python3
"""End-to-end run of the options dialog in the real window: Tools > Options..., a change on the
"General" page confirmed with OK reaches the settings file, and the file association is in the
user's data folder. Usage: dbus-run-session -- e2e_options.py PROGRAM CLI options
"""
import glob
import os

import e2e_support as e2e


def case_options(screen, root):
    process = e2e.start(screen, root)
    e2e.main_window(process)
    # Switched on by default: opening .otdb files from the file manager starts this program.
    entries = glob.glob(os.path.join(root, "data-home", "applications", "orlotask-*.desktop"))
    if len(entries) != 1 or "%f" not in open(entries[0]).read():
        raise AssertionError("no desktop entry for database files: %r" % entries)

    e2e.command(process, "Options...")
    dialog = e2e.wait_find(e2e.application, "dialog", "Options", process)
    e2e.do(e2e.wait_find(lambda: dialog, "page tab", "General", process))
    tray = e2e.wait_find(lambda: dialog, "check box", "Minimize to tray", process, showing=True)
    e2e.do(tray)
    e2e.do(e2e.wait_find(lambda: dialog, "push button", "OK", process))
    settings = os.path.join(root, "Dsk", "orlotask.dsk")
    e2e.wait_for(lambda: "MinimizeToTray=Y" in open(settings).read() or None,
                 what="the option in the settings file", process=process)
    e2e.stop(process)


if __name__ == "__main__":
    e2e.main(globals())
