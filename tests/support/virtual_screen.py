"""A virtual X screen for the tests that start the real program, and waiting on it."""
import os
import subprocess
import time


class Screen:
    """An Xvfb server on a free display, stopped on exit."""

    def __enter__(self):
        # Under parallel test runs a server has now and then named a display that a client could
        # not connect to a moment later: a server is used only once a client has reached it, and
        # another is started when it cannot be reached. A server also resets whenever its last
        # client leaves (the probe below, or the program between two starts of one test), and a
        # client connecting during the reset is dropped ("X connection broken"): -noreset.
        for _ in range(3):
            self._start()
            if self._reachable():
                return self
            self.__exit__()
        raise AssertionError("no virtual X screen could be started")

    def _start(self):
        read_fd, write_fd = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
             "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            self.display = ":" + pipe.readline().strip()

    def _reachable(self, seconds=10):
        deadline = time.time() + seconds
        while time.time() < deadline and self.server.poll() is None:
            probe = subprocess.run(["xdotool", "getdisplaygeometry"], env=dict(os.environ, DISPLAY=self.display),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if probe.returncode == 0:
                return True
            time.sleep(0.2)
        return False

    def __exit__(self, *exc):
        if self.server.poll() is None:
            self.server.terminate()
        self.server.wait(timeout=10)


def wait_for(predicate, seconds=60, what="condition", process=None):
    """The predicate's first true value; fails when the program ends or time runs out first."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        value = predicate()
        if value:
            return value
        if process is not None and process.poll() is not None:
            output = process.stdout.read()
            if isinstance(output, bytes):
                output = output.decode(errors="replace")
            raise AssertionError("the program ended (code %d) while waiting for %s:\n%s"
                                 % (process.returncode, what, output))
        time.sleep(0.2)
    raise AssertionError("timed out waiting for " + what)
