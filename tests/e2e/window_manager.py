"""A real window manager (openbox) on the test's X server, for what only a
window manager does: turning a window to fullscreen and back when the program
asks for it (the _NET_WM_STATE_FULLSCREEN request)."""

import os
import subprocess
import time

from support import Failure, die_with_harness, read_text, run, stop_process, wait_for

# How long one probe window may take to be managed before another is tried.
PROBE_SECONDS = 1.0


class WindowManager:
    def __init__(self, xserver, workdir, name="openbox"):
        self.x = xserver
        self.log_path = os.path.join(workdir, f"{name}.log")
        self.probes = 0
        with open(self.log_path, "wb") as log:
            self.proc = subprocess.Popen(["openbox", "--sm-disable"], env=xserver.env,
                                         stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                         preexec_fn=die_with_harness)
        # openbox announces itself on the root window early in its start-up,
        # but a window mapped before the start-up is over is never managed:
        # on a fresh system its first start builds font caches for a second
        # or more, and the game's window came and stayed unmapped. So it is
        # ready once a probe window is managed; a probe lost in the start-up
        # is replaced by another.
        began = time.monotonic()
        wait_for("openbox to manage a window", self._manages_a_probe, 60, interval=0)
        print(f"openbox ready: probe window {self.probes} managed "
              f"{time.monotonic() - began:.2f} s after its start")

    def _check_running(self):
        if self.proc.poll() is not None:
            raise Failure(f"openbox exited with code {self.proc.returncode}: "
                          f"{read_text(self.log_path)}")

    def _manages_a_probe(self):
        self._check_running()
        self.probes += 1
        title = f"torvel-wm-probe-{self.probes}"
        probe = subprocess.Popen(["xlogo", "-title", title, "-geometry", "32x32"],
                                 env=self.x.env, stdin=subprocess.DEVNULL,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                 preexec_fn=die_with_harness)
        try:
            # A bounded wait of its own: running out of time means another
            # probe, not a failure.
            deadline = time.monotonic() + PROBE_SECONDS
            while time.monotonic() < deadline:
                self._check_running()
                if probe.poll() is not None:
                    raise Failure(f"xlogo, the window manager's probe, exited with code "
                                  f"{probe.returncode}")
                # The window manager sets WM_STATE on each window it manages.
                done = run(["xprop", "-name", title, "WM_STATE"], env=self.x.env)
                if b"window state: Normal" in done.stdout:
                    return True
                time.sleep(0.02)
            return False
        finally:
            stop_process(probe)

    def stop(self):
        stop_process(self.proc)
