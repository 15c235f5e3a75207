#!/usr/bin/env python3
"""A match of Torvel's computer against Fairy-Stockfish, both spoken to through
the xboard protocol (CECP v2), as a chess GUI does in its Two Machines mode.

Torvel plays Black in every game (its search is the computer's, which plays
Black); Fairy-Stockfish plays White at a fixed, small search depth (`sd`), with
Torvel's rules from the variant file. The games differ by White's first two
moves, chosen at random (seeded) from White's legal moves; Torvel answers
them itself, and Fairy-Stockfish plays on from White's third move.

Every move of either side is judged by the game's own rules, as
`torvel-headless --perft 1 FEN` lists them (White's as the game judges the
person's, Black's by the computer's tables); a move outside them ends the
match with status 1. A game ends when a king is taken (the taker wins), when
the side to move has no move (a draw) or after --max-moves moves of each
side (a draw). Torvel's game itself never ends; a match needs an end.

Prints one line per game and then the score with its error bar (95 %), as
Torvel's points per game and as an Elo difference.

  bench/xboard_match.py --torvel build/torvel-headless [--games 40] [--depth 1]
"""
import argparse
import math
import os
import random
import select
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR"


class Failure(Exception):
    pass


class Engine:
    """An engine process spoken to line by line."""

    def __init__(self, name, command):
        self.name = name
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.pending = ""

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def read_line(self, timeout):
        deadline = time.monotonic() + timeout
        while "\n" not in self.pending:
            left = deadline - time.monotonic()
            if left <= 0:
                raise Failure(f"{self.name} said nothing for {timeout} s")
            ready, _, _ = select.select([self.process.stdout], [], [], left)
            if ready:
                chunk = os.read(self.process.stdout.fileno(), 65536).decode()
                if chunk == "":
                    raise Failure(f"{self.name} ended")
                self.pending += chunk
        line, self.pending = self.pending.split("\n", 1)
        return line.rstrip("\r")

    def read_until(self, wanted, timeout=60):
        """Reads lines until one for which wanted(line) is true; gives it."""
        while True:
            line = self.read_line(timeout)
            if wanted(line):
                return line

    def quit(self):
        try:
            self.send("quit")
            self.process.wait(timeout=10)
        except (OSError, subprocess.TimeoutExpired):
            self.process.kill()
            self.process.wait()


def start_engine(name, command, options=()):
    engine = Engine(name, command)
    engine.send("xboard")
    engine.send("protover 2")
    engine.read_until(lambda line: line.startswith("feature") and "done=1" in line)
    for option in options:
        engine.send(option)
    return engine


# The position as the match keeps it: square ("e2") -> FEN letter.
def start_board():
    board = {}
    for rank, row in zip(range(8, 0, -1), START.split("/")):
        squares = "".join("." * int(c) if c.isdigit() else c for c in row)
        for file, letter in zip("abcdefgh", squares):
            if letter != ".":
                board[f"{file}{rank}"] = letter
    return board


def fen(board, side):
    rows = []
    for rank in range(8, 0, -1):
        row, empty = "", 0
        for file in "abcdefgh":
            letter = board.get(f"{file}{rank}")
            if letter is None:
                empty += 1
            else:
                row += (str(empty) if empty else "") + letter
                empty = 0
        rows.append(row + (str(empty) if empty else ""))
    return "/".join(rows) + f" {side} - - 0 1"


def legal_moves(torvel, board, side):
    """The moves of `side` by the game's rules, from torvel-headless --perft 1."""
    out = subprocess.run([torvel, "--perft", "1", fen(board, side)], capture_output=True,
                         text=True, timeout=60)
    if out.returncode != 0:
        raise Failure(f"torvel-headless --perft 1 '{fen(board, side)}': {out.stderr.strip()}")
    return [line.split(":")[0] for line in out.stdout.splitlines() if line[:1].islower()]


def play(board, move):
    """Plays a move in coordinates; gives the letter of the piece taken, if any."""
    taken = board.pop(move[2:4], None)
    board[move[2:4]] = board.pop(move[0:2])
    return taken


def judged_and_played(game, board, moves, side, move, legal, opponent):
    """Holds a move of `side` to the rules' moves `legal`, plays it and tells
    the opponent; true when it took the king."""
    if move not in legal:
        raise Failure(f"game {game}: {'White' if side == 'w' else 'Black'}'s {move} breaks the "
                      f"rules in {fen(board, side)}")
    moves.append(move)
    opponent.send(f"usermove {move}")
    return play(board, move) in ("k", "K")


def play_game(args, game, rng, variants):
    """Plays one game; gives (Torvel's points, reason, moves)."""
    torvel = start_engine("Torvel", [args.torvel, "--xboard"], ["new", "variant torvel"])
    fairy = start_engine("Fairy-Stockfish", [args.fairy],
                         [f"option VariantPath={variants}", "new", "variant torvel",
                          f"sd {args.depth}", "st 30", "easy", "force"])
    board, moves = start_board(), []
    try:
        for number in range(1, args.max_moves + 1):
            white = legal_moves(args.torvel, board, "w")
            if not white:
                return 0.5, "White has no move", moves
            if number <= 2:
                move = rng.choice(white)
                fairy.send(f"usermove {move}")
            else:
                fairy.send("go")
                answer = fairy.read_until(lambda line: line.startswith("move ") or
                                          line.startswith("resign") or line[:3] in ("1-0", "0-1", "1/2"))
                if not answer.startswith("move "):
                    raise Failure(f"game {game}: Fairy-Stockfish says '{answer}' in {fen(board, 'w')}")
                move = answer.split()[1]
                fairy.send("force")
            if judged_and_played(game, board, moves, "w", move, white, torvel):
                return 0.0, "White takes the king", moves
            black = legal_moves(args.torvel, board, "b")
            reply = torvel.read_until(lambda line: line.startswith(("move ", "Illegal move", "Error",
                                                                     "tellusererror")))
            if not reply.startswith("move "):
                if not black and reply.startswith("tellusererror"):
                    return 0.5, "Black has no move", moves
                raise Failure(f"game {game}: Torvel says '{reply}' to {move} in {fen(board, 'b')}")
            if judged_and_played(game, board, moves, "b", reply.split()[1], black, fairy):
                return 1.0, "Black takes the king", moves
        return 0.5, f"{args.max_moves} moves each", moves
    finally:
        torvel.quit()
        fairy.quit()


def elo(score):
    """The Elo difference of a score, as text: no finite figure at 0 or 1."""
    if score <= 0:
        return "-inf"
    if score >= 1:
        return "+inf"
    return f"{-400 * math.log10(1 / score - 1):+.0f}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--torvel", required=True, help="torvel-headless")
    parser.add_argument("--fairy", default="/usr/games/fairy-stockfish", help="fairy-stockfish")
    parser.add_argument("--variants", default=os.path.join(HERE, "..", "docs", "fairy-stockfish-torvel.ini"),
                        help="the variant file of Torvel's rules")
    parser.add_argument("--games", type=int, default=40)
    parser.add_argument("--depth", type=int, default=1, help="Fairy-Stockfish's search depth")
    parser.add_argument("--max-moves", type=int, default=150, help="moves of each side before a draw")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--skip-missing", action="store_true",
                        help="exit with status 77 when Fairy-Stockfish is missing (for the tests)")
    args = parser.parse_args()
    if args.skip_missing and not os.access(args.fairy, os.X_OK) and not os.environ.get("CI"):
        print(f"xboard_match: skipped: no {args.fairy}", file=sys.stderr)
        return 77
    if args.games < 1 or args.depth < 1 or args.max_moves < 3:
        parser.error("--games and --depth must be at least 1, --max-moves at least 3")
    for path in (args.torvel, args.fairy):
        if not os.access(path, os.X_OK):
            parser.error(f"cannot run {path}")
    if not os.path.isfile(args.variants):
        parser.error(f"no variant file {args.variants}")
    variants = os.path.abspath(args.variants)

    rng = random.Random(args.seed)
    points, tally = [], {1.0: 0, 0.5: 0, 0.0: 0}
    try:
        for game in range(1, args.games + 1):
            score, reason, moves = play_game(args, game, rng, variants)
            points.append(score)
            tally[score] += 1
            print(f"game {game}: {'1-0 0-1 1/2'.split()[[0.0, 1.0, 0.5].index(score)]} "
                  f"after {len(moves)} plies ({reason}); opening {' '.join(moves[:4])}", flush=True)
    except Failure as failure:
        print(f"xboard_match: {failure}", file=sys.stderr)
        return 1
    n = len(points)
    mean = sum(points) / n
    spread = math.sqrt(sum((p - mean) ** 2 for p in points) / (n - 1)) if n > 1 else 0.0
    margin = 1.96 * spread / math.sqrt(n)
    low, high = max(mean - margin, 0.0), min(mean + margin, 1.0)
    print(f"Torvel (Black) against Fairy-Stockfish at depth {args.depth} (White), {n} games: "
          f"+{tally[1.0]} ={tally[0.5]} -{tally[0.0]}, no illegal move; "
          f"score {mean:.3f} ± {margin:.3f} (95 %), Elo {elo(mean)} ({elo(low)} .. {elo(high)})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
