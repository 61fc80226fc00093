#!/usr/bin/python3
"""End-to-end run of printing: the print preview of 1,000 generated tasks grouped by category
opens with its pages, and "Export to PDF..." writes the report through its file dialog.

Runs inside its own D-Bus session (dbus-run-session) with a private accessibility bus and a
virtual X screen. Usage: dbus-run-session -- e2e_printing.py PROGRAM CLI CASE
With ORLOTASK_SCREENSHOT_DIR set, the preview is photographed and the PDF's first page rendered
there (print-preview.png, print-pdf-page1.png).
"""
import os
import subprocess
import time

import e2e_program as base
import e2e_main_window as ui

PROGRAM, CLI, CASE = base.PROGRAM, base.CLI, base.CASE
PREVIEW_TITLE = "Print Preview - Orlodesk"


def case_printing(screen, root):
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                           env=dict(os.environ, DISPLAY=screen.display),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        run_printing(screen, root)
    finally:
        bus.terminate()


def xdotool(screen, *args):
    subprocess.run(["xdotool"] + list(args), env=dict(os.environ, DISPLAY=screen.display), check=True)


def run_printing(screen, root):
    # The generated database's current column layout groups the tasks by category.
    os.makedirs(os.path.join(root, "Data"), exist_ok=True)
    subprocess.run([CLI, "generate", "--tasks", "1000", base.database(root)], check=True, capture_output=True)
    names = [t["name"] for t in ui.dump(root)["tasks"]]
    assert len(names) == 1000, len(names)

    process = ui.start(screen, root)
    ui.wait_find(ui.application, "frame", "Orlotask", process)
    shots = os.environ.get("ORLOTASK_SCREENSHOT_DIR")

    # Print Preview: its window opens with the report's pages.
    ui.command(process, "Print Preview")
    preview = base.wait_for(lambda: (base.windows(screen, PREVIEW_TITLE) or [None])[0], seconds=120,
                            what="the print preview", process=process)
    if shots:
        xdotool(screen, "windowsize", preview, "1100", "800")
        time.sleep(3)
        subprocess.run(["import", "-window", preview, os.path.join(shots, "print-preview.png")],
                       env=dict(os.environ, DISPLAY=screen.display), check=True)
    base.press(screen, preview, ["Escape"])
    base.wait_for(lambda: not base.windows(screen, PREVIEW_TITLE) or None, what="the preview closed", process=process)

    # Export to PDF...: the file dialog takes the name as typed.
    target = os.path.join(root, "exported tasks.pdf")
    ui.command(process, "Export to PDF...")
    dialog = base.wait_for(lambda: (base.windows(screen, "Export to PDF") or [None])[0], what="the file dialog",
                           process=process)
    time.sleep(1)
    base.press(screen, dialog, ["ctrl+a"])
    xdotool(screen, "type", "--delay", "20", target)
    base.press(screen, dialog, ["Return"])

    def pdf_text():
        # Read once the file is whole: pdftotext refuses a file still being written.
        if not os.path.exists(target):
            return None
        read = subprocess.run(["pdftotext", "-layout", target, "-"], capture_output=True, text=True)
        return read.stdout if read.returncode == 0 and read.stdout else None
    text = base.wait_for(pdf_text, seconds=180, what="the PDF written", process=process)
    assert "Orlodesk" in text and "Page 1 of" in text, text[:500]
    found = sum(1 for name in set(names) if name in text)
    assert found > 0.9 * len(set(names)), "only %d of %d task names in the PDF" % (found, len(set(names)))
    if shots:
        subprocess.run(["pdftoppm", "-png", "-r", "80", "-f", "1", "-l", "1", "-singlefile", target,
                        os.path.join(shots, "print-pdf-page1")], check=True)
    base.stop(process)


if __name__ == "__main__":
    base.main(globals())
