#!/usr/bin/python3
"""End-to-end run of the reminders in the real program, inside a private D-Bus session with a
virtual X screen: a database holds a task whose reminder came due while the program was not
running; at start its (missing) sound fails silently, its e-mail reaches a local SMTP server
with the reminder subject, a desktop notification reaches a notification server stub on the
bus, and the reminder window lists the task. The notification's "Done" marks the task done; the
global hot key Ctrl+Alt+A, sent with xdotool, opens "Create Task".

Usage: dbus-run-session -- e2e_reminders.py PROGRAM CLI reminders SAMPLE_TOOL SMTP_SERVER
With ORLOTASK_SCREENSHOT_DIR set, a picture of the reminder window is left there.
"""
import glob
import json
import os
import subprocess

import e2e_support as e2e

import dbus

SAMPLE_TOOL, SMTP_SERVER = e2e.MORE[:2]
STUB = os.path.join(e2e.HERE, "notification_server_stub.py")
TASK = "Call the dentist"
ADDRESS = "me@example.org"


def write_settings(root, smtp_port):
    folder = os.path.join(root, "Dsk")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, os.path.basename(e2e.PROGRAM) + ".dsk"), "w", encoding="utf-8") as f:
        f.write("[Options]\nShowTipsAtStartup=N\nAutoRun=N\nShowNotifications=Y\n"
                "[Options_SMTP]\nHost=127.0.0.1\nPort=%d\nType=0\nSenderEMail=orlotask@example.org\n"
                "SenderName=Orlotask\n" % smtp_port)


def notifications(workdir):
    path = os.path.join(workdir, "notifications.jsonl")
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        return [json.loads(line) for line in f if line.strip()]


def mails(maildir):
    found = []
    for path in sorted(glob.glob(os.path.join(maildir, "*.json"))):
        with open(path, encoding="utf-8") as f:
            found.append(json.load(f))
    return found


def case_reminders(screen, root):
    helpers = []
    try:
        smtp_dir = os.path.join(root, "smtp")
        os.makedirs(smtp_dir)
        helpers.append(subprocess.Popen(["/usr/bin/python3", SMTP_SERVER, smtp_dir]))
        stub_dir = os.path.join(root, "stub")
        os.makedirs(stub_dir)
        helpers.append(subprocess.Popen(["/usr/bin/python3", STUB, stub_dir]))
        ready = e2e.wait_for(lambda: os.path.exists(os.path.join(smtp_dir, "ready.json")) or None,
                             what="the SMTP server")
        with open(os.path.join(smtp_dir, "ready.json"), encoding="utf-8") as f:
            server = json.load(f)
        e2e.wait_for(lambda: os.path.exists(os.path.join(stub_dir, "ready")) or None,
                     what="the notification server stub")
        assert ready
        run_reminders(screen, root, server, stub_dir)
    finally:
        for helper in reversed(helpers):
            helper.terminate()
            helper.wait(timeout=30)


def run_reminders(screen, root, server, stub_dir):
    write_settings(root, server["ports"]["plain"])
    os.makedirs(os.path.join(root, "Data"), exist_ok=True)
    subprocess.run([SAMPLE_TOOL, e2e.database(root), TASK, ADDRESS], check=True)

    process = e2e.start(screen, root)
    e2e.main_window(process)

    # The reminder window lists the task.
    window = e2e.wait_find(e2e.application, "dialog", "Reminder", process)
    e2e.wait_find(lambda: window, ("table cell", "label"), TASK, process)
    e2e.wait_find(lambda: window, "label", "1 of 1", process)
    e2e.screenshot(screen, "reminder-window.png", acc=window)

    # Its e-mail reached the SMTP server with the reminder subject.
    message = e2e.wait_for(lambda: mails(server["maildir"]) or None, what="the reminder e-mail",
                           process=process)[0]
    subject = message["headers"]["subject"]
    assert subject.startswith("Reminder: My Tasks\\" + TASK + " (Due on: "), subject
    assert message["rcpt_tos"] == [ADDRESS], message["rcpt_tos"]
    assert "Bring the insurance card." in (message["body"] or ""), message["body"]

    # A desktop notification reached the server, with its two actions.
    shown = e2e.wait_for(lambda: notifications(stub_dir) or None, what="the desktop notification",
                         process=process)
    assert len(shown) == 1, shown
    note = shown[0]
    assert note["summary"] == "Reminder", note
    assert TASK in note["body"], note
    assert "Due on: " in note["body"], note
    assert note["actions"][1::2] == ["Snooze 10 minutes", "Done"], note["actions"]

    # Its "Done" marks the task done: the row goes and the window closes.
    stub = dbus.SessionBus().get_object("org.freedesktop.Notifications", "/org/freedesktop/Notifications")
    done_key = note["actions"][note["actions"].index("Done") - 1]
    stub.InvokeAction(dbus.UInt32(note["id"]), done_key, dbus_interface="org.orlotask.TestNotifications")
    e2e.wait_gone("dialog", "Reminder", process, what="the reminder window closed after Done")

    # The global hot key for a new task opens the task dialog, wherever the focus is.
    e2e.keys(screen, "ctrl+alt+a")
    dialog = e2e.wait_find(e2e.application, "dialog", "Create Task", process)
    e2e.do(e2e.wait_find(lambda: dialog, "push button", "Cancel", process))
    e2e.wait_for(lambda: e2e.find(e2e.application(), "dialog", "Create Task") is None or None,
                 what="the task dialog closed", process=process)

    e2e.stop(process)
    tasks = [t for t in e2e.dump(root)["tasks"] if t["name"] == TASK]
    assert len(tasks) == 1 and tasks[0]["done"], tasks
    assert tasks[0]["reminder"]["alarmTime"] in (0, None, "", "no date") or not tasks[0]["reminder"]["enabled"], \
        tasks[0]["reminder"]


if __name__ == "__main__":
    e2e.main(globals())
