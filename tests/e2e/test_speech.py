#!/usr/bin/env python3
"""The window's game said aloud: torvel --speak talks to a real
speech-dispatcher, started here with an output module that appends each
utterance to a file instead of sounding it. XTEST keys play: the words for
the cursor's square, a piece chosen, a refusal, a move and the computer's
answer, and a takeback are heard, in order. With no speech-dispatcher to
reach, the title and standard error say so in one line and the game plays
on, silent."""

import os
import subprocess
import sys
import time

from desktop import LSAN_SUPPRESSIONS, started
from harness import SKIP, main
from support import Failure, read_text, stop_process, wait_for

E4 = ["right", "right", "right", "right", "enter", "up", "up", "enter"]


def speech_dispatcher(args):
    """speech_dispatcher starts a daemon of the test's own and gives it with
    its environment and the file its utterances go to."""
    home = os.path.join(args.work_dir, "home")
    runtime = os.path.join(args.work_dir, "runtime")
    config = os.path.join(home, ".config", "speech-dispatcher")
    os.makedirs(os.path.join(config, "modules"))
    os.makedirs(runtime, mode=0o700)
    heard = os.path.join(args.work_dir, "heard.txt")
    speak = os.path.join(args.work_dir, "speak.sh")
    with open(speak, "w") as f:
        f.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{heard}"\n')
    os.chmod(speak, 0o755)
    with open(os.path.join(config, "speechd.conf"), "w") as f:
        f.write('AddModule "filelog" "sd_generic" "filelog.conf"\nDefaultModule filelog\n'
                'DefaultLanguage "en"\nAudioOutputMethod "libao"\n')
    with open(os.path.join(config, "modules", "filelog.conf"), "w") as f:
        f.write(f'GenericExecuteSynth "{speak} \\\'$DATA\\\'"\nGenericMaxChunkLength 100000\n'
                'GenericDelimiters "~"\nGenericLanguage "en" "en" "utf-8"\n'
                'AddVoice "en" "MALE1" "en"\n')
    socket = os.path.join(runtime, "speech-dispatcher", "speechd.sock")
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_RUNTIME_DIR=runtime, SPEECHD_ADDRESS=f"unix_socket:{socket}")
    log = open(os.path.join(args.work_dir, "speechd.log"), "wb")
    daemon = subprocess.Popen(["speech-dispatcher", "-s", "-t", "0"], env=env,
                              stdout=log, stderr=log)
    wait_for("speech-dispatcher's socket", lambda: os.path.exists(socket), 10)
    return daemon, env, heard


def heard_lines(path):
    return read_text(path).splitlines() if os.path.exists(path) else []


def wait_heard(path, line, timeout=10):
    wait_for(f'"{line}" heard', lambda: line in heard_lines(path), timeout)


def spoken(args, xserver):
    daemon, env, heard = speech_dispatcher(args)
    try:
        speech_env = {k: env[k] for k in ("HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR",
                                          "SPEECHD_ADDRESS")}
        with started(args, xserver, "speak", game_args=["--speak"], **speech_env) as (game,
                                                                                       window):
            wait_heard(heard, "a2, white pawn")
            window.press(["right"])
            wait_heard(heard, "b2, white pawn")
            window.press(["right", "right", "right", "enter"])
            wait_heard(heard, "white pawn on e2 chosen")
            window.press(["up", "up", "up", "enter"])  # e2-e5: refused
            wait_heard(heard, "Illegal Move")
            window.press(["down", "down", "down", "enter", "up", "up", "enter"])  # e2-e4
            wait_heard(heard, "Black: pawn e7 to e6")
            window.press_x("BackSpace")
            wait_heard(heard, "took back your move e2 to e4 and the answer e7 to e6")
            window.press(["esc"])
            game.wait_exit("Esc was typed")
            if game.stderr():
                raise Failure(f"torvel wrote to standard error:\n{game.stderr()}")
        lines = heard_lines(heard)
        order = ["a2, white pawn", "white pawn on e2 chosen", "Illegal Move",
                 "Black: pawn e7 to e6", "took back your move e2 to e4 and the answer e7 to e6"]
        places = [lines.index(line) for line in order]
        if places != sorted(places):
            raise Failure(f"heard in another order: {lines}")
        print(f"heard {len(lines)} lines, in order: {'; '.join(order)}")
    finally:
        stop_process(daemon)


def unreachable(args, xserver):
    missing = os.path.join(args.work_dir, "no-such-socket")
    # libspeechd leaks its reason here, which LeakSanitizer (in the sanitizer
    # build) can pin on it only by the slow unwinder (tests/e2e/lsan.supp).
    lsan = [o for o in os.environ.get("LSAN_OPTIONS", "").split(":") if o]
    lsan += [f"suppressions={LSAN_SUPPRESSIONS}", "print_suppressions=0", "fast_unwind_on_malloc=0"]
    with started(args, xserver, "silent", game_args=["--speak"], title=None,
                 SPEECHD_ADDRESS=f"unix_socket:{missing}", LSAN_OPTIONS=":".join(lsan)) as (game, window):
        title = window.title()
        if "no speech: speech-dispatcher cannot be reached" not in title:
            raise Failure(f"the title does not say there is no speech: {title!r}")
        window.press(E4)
        window.settled()
        window.press(["esc"])
        game.wait_exit("Esc was typed")
        errors = [line for line in game.stderr().splitlines() if line]
        if len(errors) != 1 or "no speech" not in errors[0]:
            raise Failure(f"standard error is not one line saying there is no speech: {errors}")
        print(f"without speech-dispatcher: {errors[0]}")


def body(args, xserver):
    spoken(args, xserver)
    unreachable(args, xserver)


if __name__ == "__main__":
    sys.exit(main(__doc__, body, tools=("Xvfb", "xdotool", "xwd", "convert",
                                       "speech-dispatcher")))
