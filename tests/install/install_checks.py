#!/usr/bin/python3
"""Checks of the installed program: the staged `cmake --install`, the Debian package.

Usage: install_checks.py CHECK [ARGUMENT...]
  stage BUILD STAGE             installs BUILD into STAGE/usr (fresh)
  files STAGE EXPECTED          STAGE/usr holds exactly the files listed in EXPECTED
  desktop STAGE                 desktop-file-validate passes on the desktop entry
  metainfo STAGE                appstreamcli validate --no-net passes on the metadata
  mime STAGE CLI                *.otdb, tm_date.dat and a renamed database are ours
  manpages STAGE                each manual page reads word for word as its program's --help
  sounds SOURCE STAGE           the shipped sounds are short WAVs that their generator makes
  package BUILD                 builds the Debian package with cpack
  deb BUILD                     unpacks that package into a fresh root and runs both programs
"""
import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import wave

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from virtual_screen import Screen, wait_for  # noqa: E402

APP_ID = "org.orlotask.Orlotask"


def run(command, **kwargs):
    result = subprocess.run(command, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        raise AssertionError("%s failed (%d):\n%s%s" % (" ".join(command), result.returncode,
                                                      result.stdout, result.stderr))
    return result.stdout


def files_under(root):
    found = []
    for folder, _, names in os.walk(root):
        for name in names:
            found.append(os.path.relpath(os.path.join(folder, name), root))
    return sorted(found)


def stage(build, staging):
    shutil.rmtree(staging, ignore_errors=True)
    run(["cmake", "--install", build, "--prefix", os.path.join(staging, "usr")])


def check_files(staging, expected_file):
    with open(expected_file) as f:
        expected = sorted(line.strip() for line in f if line.strip() and not line.startswith("#"))
    actual = files_under(os.path.join(staging, "usr"))
    missing = sorted(set(expected) - set(actual))
    extra = sorted(set(actual) - set(expected))
    if missing or extra:
        raise AssertionError("installed files differ from %s\nmissing: %s\nnot expected: %s"
                             % (expected_file, missing, extra))


def check_desktop(staging):
    entry = os.path.join(staging, "usr/share/applications", APP_ID + ".desktop")
    output = run(["desktop-file-validate", entry])
    if output.strip():   # hints and warnings are printed, errors fail the run
        raise AssertionError(output)


def check_metainfo(staging):
    run(["appstreamcli", "validate", "--no-net", "--explain",
         os.path.join(staging, "usr/share/metainfo", APP_ID + ".metainfo.xml")])


def content_type(path, data_dirs):
    env = dict(os.environ, XDG_DATA_DIRS=data_dirs, XDG_DATA_HOME=os.path.join(os.path.dirname(path), "none"))
    output = run(["gio", "info", "--attributes=standard::content-type", path], env=env)
    match = re.search(r"standard::content-type: (\S+)", output)
    return match.group(1) if match else None


def check_mime(staging, cli):
    mime = "application/x-orlotask-database"
    with tempfile.TemporaryDirectory() as work:
        share = os.path.join(work, "share")
        shutil.copytree(os.path.join(staging, "usr/share/mime/packages"), os.path.join(share, "mime/packages"))
        run(["update-mime-database", os.path.join(share, "mime")])
        data_dirs = share + ":/usr/share"
        database = os.path.join(work, "tm_date.dat")
        run([cli, "generate", "--tasks", "3", database])
        renamed = os.path.join(work, "backup-without-extension")
        shutil.copy(database, renamed)
        named = os.path.join(work, "plans.otdb")
        with open(named, "wb") as f:
            f.write(b"not even a database")
        other = os.path.join(work, "notes.txt")
        with open(other, "w") as f:
            f.write("plain text\n")
        for path, wanted in ((database, mime), (renamed, mime), (named, mime), (other, "text/plain")):
            found = content_type(path, data_dirs)
            if found != wanted:
                raise AssertionError("%s is %s, not %s" % (os.path.basename(path), found, wanted))


def words(text):
    return text.split()


def rendered_manual(page):
    env = dict(os.environ, MANWIDTH="100", MAN_KEEP_FORMATTING="", LC_ALL="C.UTF-8")
    text = run(["man", "--warnings=w", "-l", page], env=env)
    lines = text.splitlines()
    return "\n".join(lines[1:-1])   # without the running header and footer


def check_manpages(staging):
    bin_dir = os.path.join(staging, "usr/bin")
    for program in ("orlotask", "orlotask-cli"):
        page = os.path.join(staging, "usr/share/man/man1", program + ".1.gz")
        manual = rendered_manual(page)
        help_text = run([os.path.join(bin_dir, program), "--help"])
        if words(manual) != words(help_text):
            raise AssertionError("man %s and %s --help differ:\n--- man\n%s\n--- help\n%s"
                                 % (program, program, manual, help_text))
        for section in ("NAME", "SYNOPSIS", "DESCRIPTION", "EXIT STATUS"):
            if section not in manual:
                raise AssertionError("man %s has no %s section" % (program, section))
    cli_manual = rendered_manual(os.path.join(staging, "usr/share/man/man1/orlotask-cli.1.gz"))
    for command in ("dump", "check", "convert", "generate", "list", "add", "done"):
        if not re.search(r"^\s+%s\b" % command, cli_manual, re.M):
            raise AssertionError("man orlotask-cli does not describe %s" % command)
    for code in ("0", "1", "2", "3", "64"):
        if not re.search(r"^\s+%s\s" % code, cli_manual, re.M):
            raise AssertionError("man orlotask-cli does not describe exit code %s" % code)


def check_sounds(source, staging):
    shipped = sorted(glob.glob(os.path.join(source, "data/sounds/*.wav")))
    installed = sorted(glob.glob(os.path.join(staging, "usr/share/orlotask/Sound/*.wav")))
    if not shipped or [os.path.basename(p) for p in shipped] != [os.path.basename(p) for p in installed]:
        raise AssertionError("installed sounds %s, shipped %s" % (installed, shipped))
    with tempfile.TemporaryDirectory() as work:
        run(["/usr/bin/python3", os.path.join(source, "scripts/generate-sounds.py"), work])
        for path in shipped:
            with open(path, "rb") as a, open(os.path.join(work, os.path.basename(path)), "rb") as b:
                if a.read() != b.read():
                    raise AssertionError("%s is not what scripts/generate-sounds.py makes" % path)
            with wave.open(path) as sound:
                seconds = sound.getnframes() / sound.getframerate()
                if not 0.1 <= seconds <= 2.0 or sound.getnchannels() != 1:
                    raise AssertionError("%s lasts %.2f s" % (path, seconds))


def built_package(build):
    packages = glob.glob(os.path.join(build, "package", "orlotask_*.deb"))
    if len(packages) != 1:
        raise AssertionError("expected one package in %s/package, found %s" % (build, packages))
    return packages[0]


def package(build):
    for old in glob.glob(os.path.join(build, "package", "orlotask_*.deb")):
        os.remove(old)
    run(["cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake")], cwd=build)
    built_package(build)


def check_deb(build):
    deb = built_package(build)
    fields = run(["dpkg-deb", "--field", deb, "Package", "Depends"])
    for needed in ("libqt6widgets6", "libcurl4", "qt6-qpa-plugins"):
        if needed not in fields:
            raise AssertionError("the package does not depend on %s:\n%s" % (needed, fields))
    with tempfile.TemporaryDirectory() as work:
        root = os.path.join(work, "root")
        home = os.path.join(work, "home")
        os.makedirs(home)
        run(["dpkg", "-x", deb, root])
        program = os.path.join(root, "usr/bin/orlotask")
        cli = os.path.join(root, "usr/bin/orlotask-cli")
        env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "ORLOTASK_"))}
        env.update(HOME=home, QT_QPA_PLATFORM="xcb")

        help_text = run([cli, "--help"], env=env)
        if "EXIT STATUS" not in help_text or "generate --tasks N" not in help_text:
            raise AssertionError("orlotask-cli --help:\n" + help_text)
        rendered_manual(os.path.join(root, "usr/share/man/man1/orlotask-cli.1.gz"))

        # The installed program keeps data and settings in the XDG folders and reads help,
        # tips and sounds from its share folder.
        paths = dict(line.split(": ", 1) for line in run([program, "--paths"], env=env).splitlines())
        share = os.path.join(root, "usr/share/orlotask")
        expected = {
            "root": os.path.join(home, ".local/share/Orlotask"),
            "data": os.path.join(home, ".local/share/Orlotask/Data"),
            "settings": os.path.join(home, ".config/Orlotask"),
            "help": os.path.join(share, "Help"),
            "sound": os.path.join(share, "Sound"),
            "tips": os.path.join(share, "Help/tips.txt"),
        }
        for key, value in expected.items():
            if os.path.realpath(paths.get(key, "")) != os.path.realpath(value):
                raise AssertionError("--paths gives %s: %s, expected %s" % (key, paths.get(key), value))
        with open(paths["tips"]) as tips:
            if not [line for line in tips if line.strip()]:
                raise AssertionError("the installed tips file is empty")
        if not os.path.isfile(os.path.join(paths["help"], "index.html")):
            raise AssertionError("the installed help has no index.html")
        if not glob.glob(os.path.join(paths["sound"], "*.wav")):
            raise AssertionError("no sounds in " + paths["sound"])

        database = os.path.join(home, ".local/share/Orlotask/Data/tm_date.dat")
        with Screen() as screen:
            env["DISPLAY"] = screen.display
            process = subprocess.Popen([program], env=env, stdout=subprocess.PIPE,
                                       stderr=subprocess.STDOUT, text=True)
            try:
                def window_shown():
                    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Orlotask$"],
                                           env=env, capture_output=True, text=True)
                    return found.stdout.strip() != ""
                wait_for(window_shown, what="the main window", process=process)
                if not os.path.isfile(database):
                    raise AssertionError("no database at " + database)
                # A second start with the database hands it to the running instance and ends.
                second = subprocess.run([program, database], env=env, capture_output=True, text=True, timeout=60)
                if second.returncode != 0:
                    raise AssertionError("the second start ended with %d:\n%s%s"
                                         % (second.returncode, second.stdout, second.stderr))
            finally:
                process.send_signal(signal.SIGTERM)
                code = process.wait(timeout=60)
            if code != 0:
                raise AssertionError("the program ended with %d:\n%s" % (code, process.stdout.read()))
            # Started with another database (as a file manager does), the program holds that one.
            other = os.path.join(work, "plans.otdb")
            run([cli, "generate", "--tasks", "3", other], env=env)
            process = subprocess.Popen([program, other], env=env, stdout=subprocess.PIPE,
                                       stderr=subprocess.STDOUT, text=True)
            try:
                wait_for(window_shown, what="the main window on " + other, process=process)
                held = subprocess.run([cli, "add", other, "--category", "My Tasks", "x"], env=env,
                                      capture_output=True, text=True)
                if held.returncode != 3:
                    raise AssertionError("the program does not hold %s: orlotask-cli add ended with %d"
                                         % (other, held.returncode))
            finally:
                process.send_signal(signal.SIGTERM)
                code = process.wait(timeout=60)
            if code != 0:
                raise AssertionError("the program on %s ended with %d:\n%s" % (other, code, process.stdout.read()))
        summary = run([cli, "check", database], env=env)
        if "1 categories" not in summary:
            raise AssertionError("the first start's database: " + summary)
        # Nothing of the share folder is copied into the user's folders.
        for name in ("Help", "Sound"):
            if os.path.exists(os.path.join(home, ".local/share/Orlotask", name)):
                raise AssertionError("the installed program created its own %s folder" % name)


def main():
    check, args = sys.argv[1], sys.argv[2:]
    {
        "stage": stage, "files": check_files, "desktop": check_desktop, "metainfo": check_metainfo,
        "mime": check_mime, "manpages": check_manpages, "sounds": check_sounds,
        "package": package, "deb": check_deb,
    }[check](*args)
    print("%s: passed" % check)


if __name__ == "__main__":
    main()
