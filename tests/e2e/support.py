"""What every end-to-end test needs: failures that say what did not happen,
bounded waits, and child processes that never outlive the harness."""

import ctypes
import signal
import subprocess
import time


class Failure(Exception):
    """What did not happen, said in one message."""


# --- processes that die with the harness -------------------------------------

_libc = ctypes.CDLL(None, use_errno=True)
PR_SET_PDEATHSIG = 1


def die_with_harness():
    # Even when CTest kills the harness on a timeout (SIGKILL, no finally
    # blocks), no Xvfb or torvel is left behind.
    _libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def end_on_signals():
    # SIGTERM and friends unwind through the finally blocks like an error.
    def stop(signum, _frame):
        raise SystemExit(f"stopped by signal {signum}")
    for s in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(s, stop)


def wait_for(what, probe, timeout, interval=0.02):
    """wait_for polls probe() until it gives a true value and returns it; after
    timeout seconds it fails saying what did not happen."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"{what}: did not happen within {timeout:g} s")
        time.sleep(interval)


def run(cmd, env=None, timeout=20, stdin=None):
    """run runs a short helper command and returns its completed process."""
    try:
        return subprocess.run(cmd, env=env, input=stdin, capture_output=True,
                              timeout=timeout, preexec_fn=die_with_harness)
    except subprocess.TimeoutExpired:
        raise Failure(f"{cmd[0]} did not finish within {timeout} s: {' '.join(cmd)}")


def stop_process(proc, grace=5):
    """stop_process ends a helper process: SIGTERM, then SIGKILL after `grace` seconds."""
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(grace)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def read_text(path):
    """read_text gives a file's text, or nothing when it cannot be read."""
    try:
        with open(path, errors="replace") as f:
            return f.read()
    except OSError:
        return ""
