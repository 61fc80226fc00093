#!/usr/bin/python3
"""End-to-end run of the options dialog in the real window: Tools > Options..., a change on the
"General" page confirmed with OK reaches the settings file, and the file association is in the
user's data folder. Usage: dbus-run-session -- e2e_options.py PROGRAM CLI options
"""
import glob
import os
import subprocess

import e2e_program as base
import e2e_main_window as ui


def case_options(screen, root):
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                           env=dict(os.environ, DISPLAY=screen.display),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        run_options(screen, root)
    finally:
        bus.terminate()


def run_options(screen, root):
    process = ui.start(screen, root)
    ui.wait_find(ui.application, "frame", "Orlotask", process)
    # Switched on by default: opening .otdb files from the file manager starts this program.
    entries = glob.glob(os.path.join(root, "data-home", "applications", "orlotask-*.desktop"))
    if len(entries) != 1 or "%f" not in open(entries[0]).read():
        raise AssertionError("no desktop entry for database files: %r" % entries)

    ui.command(process, "Options...")
    dialog = ui.wait_find(ui.application, "dialog", "Options", process)
    ui.do(ui.wait_find(lambda: dialog, "page tab", "General", process))
    tray = ui.wait_find(lambda: dialog, "check box", "Minimize to tray", process, showing=True)
    ui.do(tray)
    ui.do(ui.wait_find(lambda: dialog, "push button", "OK", process))
    settings = os.path.join(root, "Dsk", "orlotask.dsk")
    base.wait_for(lambda: "MinimizeToTray=Y" in open(settings).read() or None,
                  what="the option in the settings file", process=process)
    base.stop(process)


if __name__ == "__main__":
    base.main(globals())
