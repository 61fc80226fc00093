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

import e2e_support as e2e

import pyatspi

PREVIEW_TITLE = "Print Preview - Orlodesk"


def case_printing(screen, root):
    # The generated database's current column layout groups the tasks by category.
    e2e.generate(root, 1000)
    names = [t["name"] for t in e2e.dump(root)["tasks"]]
    assert len(names) == 1000, len(names)

    process = e2e.start(screen, root)
    e2e.main_window(process)

    # Print Preview: its window opens with the report's pages.
    e2e.command(process, "Print Preview")
    preview = e2e.wait_for(lambda: (e2e.windows(screen, PREVIEW_TITLE) or [None])[0], seconds=120,
                           what="the print preview", process=process)
    if e2e.screenshot_folder():
        e2e.resize_window(screen, preview, 1100, 800, process)
        e2e.screenshot(screen, "print-preview.png", window=preview)
    e2e.press(screen, preview, ["Escape"])
    e2e.wait_for(lambda: not e2e.windows(screen, PREVIEW_TITLE) or None, what="the preview closed", process=process)

    # Export to PDF...: the file dialog takes the name as typed, once its name field has the focus.
    target = os.path.join(root, "exported tasks.pdf")
    e2e.command(process, "Export to PDF...")
    dialog = e2e.wait_for(lambda: (e2e.windows(screen, "Export to PDF") or [None])[0], what="the file dialog",
                          process=process)
    file_dialog = e2e.wait_find(e2e.application, "dialog", "Export to PDF", process, showing=True)
    e2e.wait_for(lambda: pyatspi.findDescendant(file_dialog, lambda acc: acc.getRoleName() == "text" and
                                                e2e.has_state(acc, pyatspi.STATE_FOCUSED)),
                 what="the file name field focused", process=process)
    e2e.press(screen, dialog, ["ctrl+a"])
    e2e.type_text(screen, target, delay=20)
    e2e.press(screen, dialog, ["Return"])

    def pdf_text():
        # Read once the file is whole: pdftotext refuses a file still being written.
        if not os.path.exists(target):
            return None
        read = subprocess.run(["pdftotext", "-layout", target, "-"], capture_output=True, text=True)
        return read.stdout if read.returncode == 0 and read.stdout else None
    text = e2e.wait_for(pdf_text, seconds=180, what="the PDF written", process=process)
    assert "Orlodesk" in text and "Page 1 of" in text, text[:500]
    found = sum(1 for name in set(names) if name in text)
    assert found > 0.9 * len(set(names)), "only %d of %d task names in the PDF" % (found, len(set(names)))
    folder = e2e.screenshot_folder()
    if folder:
        subprocess.run(["pdftoppm", "-png", "-r", "80", "-f", "1", "-l", "1", "-singlefile", target,
                        os.path.join(folder, "print-pdf-page1")], check=True)
    e2e.stop(process)


if __name__ == "__main__":
    e2e.main(globals())
