"""A real window manager (openbox) on the test's X server, for what only a
window manager does: turning a window to fullscreen and back when the program
asks for it (the _NET_WM_STATE_FULLSCREEN request)."""

import os
import subprocess

from support import Failure, die_with_harness, read_text, run, stop_process, wait_for


class WindowManager:
    def __init__(self, xserver, workdir):
        self.log_path = os.path.join(workdir, "openbox.log")
        with open(self.log_path, "wb") as log:
            self.proc = subprocess.Popen(["openbox", "--sm-disable"], env=xserver.env,
                                         stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                         preexec_fn=die_with_harness)

        def managing():
            if self.proc.poll() is not None:
                raise Failure(f"openbox exited with code {self.proc.returncode}: "
                              f"{read_text(self.log_path)}")
            done = run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=xserver.env)
            return b"window id" in done.stdout
        wait_for("openbox to manage the screen", managing, 20)

    def stop(self):
        stop_process(self.proc)
