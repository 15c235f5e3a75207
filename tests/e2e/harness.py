"""Running one end-to-end test: its arguments, a fresh work directory, an X
server of its own, and the outcome as an exit code (0 passed, 1 failed, 77
skipped because a tool is missing)."""

import argparse
import os
import shutil
import sys
import time

from desktop import XServer
from support import Failure, end_on_signals

SKIP = 77  # CTest's SKIP_RETURN_CODE for these tests


def arguments(description):
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--game", required=True, help="the torvel program")
    parser.add_argument("--headless", required=True, help="the torvel-headless program")
    parser.add_argument("--wm-delete", default="", help="the wm_delete_window helper")
    parser.add_argument("--work-dir", required=True, help="where logs and pictures go")
    return parser.parse_args()


def main(description, body, tools=("Xvfb", "xdotool", "xwd", "convert")):
    """main runs a test body with a fresh work directory and an X server of its
    own, prints what it measured, and turns the outcome into an exit code."""
    args = arguments(description)
    end_on_signals()
    missing = [t for t in tools if shutil.which(t) is None]
    if missing:
        print(f"SKIPPED: {', '.join(missing)} not installed (scripts/install-deps.sh --test)")
        return SKIP
    shutil.rmtree(args.work_dir, ignore_errors=True)
    os.makedirs(args.work_dir)
    began = time.monotonic()
    xserver = None
    try:
        if "Xvfb" in tools:
            xserver = XServer(args.work_dir)
        result = body(args, xserver)
    except Failure as failure:
        print(f"FAILED: {failure}\n(logs in {args.work_dir})", file=sys.stderr)
        return 1
    finally:
        if xserver:
            xserver.stop()
    print(f"passed in {time.monotonic() - began:.2f} s")
    return SKIP if result == SKIP else 0
