#!/usr/bin/env python3
"""torvel-headless --xboard in the real xboard (Debian's 4.9, under an Xvfb of
its own): Fairy-Stockfish with Torvel's variant file plays White at depth 1,
Torvel Black, one game in xboard's match mode with its legality testing off
(xboard's own rules for a variant know check, Torvel's do not). The game must
end with a result claimed by rule, with no move refused by either engine or
xboard and Torvel's thinking (depth 3) in the saved game."""

import os
import re
import subprocess
import sys

import harness
from support import Failure, die_with_harness, read_text

XBOARD = "/usr/games/xboard"
FAIRY = "/usr/games/fairy-stockfish"
VARIANTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs",
                        "fairy-stockfish-torvel.ini")


def body(args, xserver):
    for tool in (XBOARD, FAIRY):
        if not os.access(tool, os.X_OK):
            print(f"SKIPPED: {tool} not installed (scripts/install-deps.sh --test)")
            return harness.SKIP
    # Fairy-Stockfish 11.1 names its variants once, when xboard first asks, so
    # the file is set before that (as the README tells).
    wrapper = os.path.join(args.work_dir, "fairy-torvel")
    with open(wrapper, "w") as f:
        f.write("#!/bin/sh\n{ echo \"setoption name VariantPath value "
                f"{os.path.abspath(VARIANTS)}\"; exec cat; }} | exec {FAIRY}\n")
    os.chmod(wrapper, 0o755)
    pgn = os.path.join(args.work_dir, "games.pgn")
    debug = os.path.join(args.work_dir, "xboard.debug")
    command = [XBOARD, "-variant", "torvel", "-fcp", wrapper,
               "-scp", f"{os.path.abspath(args.headless)} --xboard", "-testLegality", "false",
               "-mg", "1", "-searchDepth", "1", "-tc", "0:30", "-showThinking", "true",
               "-sgf", pgn, "-xexit", "-popupExitMessage", "false", "-debug",
               "-nameOfDebugFile", debug]
    with open(os.path.join(args.work_dir, "xboard.log"), "wb") as log:
        try:
            subprocess.run(command, env=xserver.env, stdout=log, stderr=log, timeout=150,
                           preexec_fn=die_with_harness, cwd=args.work_dir)
        except subprocess.TimeoutExpired:
            raise Failure("xboard did not finish its one game within 150 s")
    if not os.path.exists(pgn):
        raise Failure(f"xboard saved no game: {read_text(os.path.join(args.work_dir, 'xboard.log'))}")
    game = read_text(pgn)
    log = read_text(debug)
    if '[Black "Torvel' not in game:
        raise Failure(f"Torvel did not play Black:\n{game}")
    refused = [line for line in log.splitlines()
               if re.search(r"<(first|second): *(Illegal move|tellusererror|Error)", line)
               and "unkown command" not in line]
    if refused or "illegal" in game.lower():
        raise Failure("a move was refused: " + "\n".join(refused) + "\n" + game)
    result = re.search(r'\[Result "([^"]*)"\]', game)
    if result is None or result.group(1) not in ("1-0", "0-1", "1/2-1/2"):
        raise Failure(f"the game has no result:\n{game}")
    if "takes the king" not in game:
        raise Failure(f"the game did not end by a king taken:\n{game}")
    if not re.search(r"\{[-+]\d+\.\d\d/3\b", game):
        raise Failure(f"no thinking of Torvel's (depth 3) in the game:\n{game}")
    plies = len(re.findall(r"/[13]\b", game))
    print(f"xboard: one game, {plies} plies with thinking, {result.group(1)}")


if __name__ == "__main__":
    sys.exit(harness.main(__doc__.split("\n\n")[0], body, tools=("Xvfb",)))
