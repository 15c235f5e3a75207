// The game told to a player who cannot see the screen, in the live region
// beside the panel's own lines: where the cursor is and what stands there,
// the piece chosen or given back, the computer's move with what it took, and
// on request (the `?` key) the whole position. Everything said is asked of
// the game itself (the program's exports of src/app/web/game_view.h), never read
// from the screen, and is said when the game waits for the player: keys
// typed ahead are said once, for where they leave the game. The cursor's
// square waits a moment more, and is not said at all when the player has
// gone on meanwhile: a run of cursor keys is said once, where it stops,
// rather than as a queue of squares already left.

// Squares are 10 * file + rank (12 is a2), pieces their board codes: 0 empty,
// the kind for White, the kind + 10 for Black.
const Kinds = ['', 'pawn', 'knight', 'rook', 'bishop', 'queen', 'king'];
// The order in which the position names a side's pieces: king first.
const PositionKinds = [6, 5, 3, 4, 2, 1];
// The codes the game reads as cursor keys: the arrows' second codes, which
// capital H, P, K and M share.
const CursorCodes = [72, 80, 75, 77];
const Enter = 13;
// How long the game must wait for the player before the cursor's square is
// said: longer than the gaps in a run of keys, short against speech.
export const CursorPauseMs = 200;

const squareName = (square) => 'abcdefgh'[Math.floor(square / 10) - 1] + square % 10;

// pieceName: "white pawn", "black queen".
const pieceName = (code) => `${code > 10 ? 'black' : 'white'} ${Kinds[code % 10]}`;

// pieceOn: "white pawn on b2" and what befell it.
const pieceOn = (square, code, what) => `${pieceName(code)} on ${squareName(square)} ${what}`;

// cursorWords: "b2, white pawn", "e5, empty".
export function cursorWords(square, code) {
    return `${squareName(square)}, ${code === 0 ? 'empty' : pieceName(code)}`;
}

// blackMoveWords tells the computer's move: "Black: knight b8 to c6",
// "Black: queen d8 takes pawn on h4"; `move` is { from, to, kind, taken }
// (taken 0: nothing taken; from 0: the computer had no move).
export function blackMoveWords({ from, to, kind, taken }) {
    if (from === 0) return 'Black: no move';
    return `Black: ${Kinds[kind]} ${squareName(from)} ` +
        (taken === 0 ? `to ${squareName(to)}` : `takes ${Kinds[taken]} on ${squareName(to)}`);
}

// positionWords tells the whole position, White's pieces then Black's, each
// kind with its squares by file and rank ("king e1; queen d1; rooks a1, h1;
// ..."; a king no longer there is said to be taken, since the game goes on
// without it), and what the player chooses now. `codeAt(square)` gives what
// stands on a square; `chosen` is the chosen piece's square (0: none),
// `cursor` the cursor's.
export function positionWords(codeAt, chosen, cursor) {
    const side = (black) => {
        const parts = [];
        for (const kind of PositionKinds) {
            const squares = [];
            for (let square = 11; square <= 88; ++square) {
                if (square % 10 !== 0 && square % 10 !== 9 && codeAt(square) === kind + black) squares.push(square);
            }
            if (squares.length > 0) {
                parts.push(`${Kinds[kind]}${squares.length > 1 ? 's' : ''} ${squares.map(squareName).join(', ')}`);
            } else if (kind === 6) {
                parts.push('king taken');
            }
        }
        return parts.join('; ');
    };
    const choice = chosen === 0
        ? 'a piece'
        : `a destination for the ${pieceName(codeAt(chosen))} on ${squareName(chosen)}`;
    return `White: ${side(0)}. Black: ${side(10)}. Choosing ${choice}; the cursor on ${squareName(cursor)}.`;
}

export class Speech {
    // say(text) says a line in the live region; the cursor's square is said
    // once the game has waited `pauseMs` for the player.
    constructor(say, pauseMs = CursorPauseMs) {
        this.say = say;
        this.pauseMs = pauseMs;
        this.positionAsked = false;
        this.forget();
    }

    // forget: the game is left (a new one starts, or it ended); the first
    // wait of the next says where things stand.
    forget() {
        this.inputRead(-1);
        this.last = null;  // where things stood when the game last waited
        this.cursorKey = this.enter = false;
    }

    // inputRead is told of each input the game reads from the page (a key
    // code, a click or a new game).
    inputRead(input) {
        this.program = null;  // the game's module while it waits for the player
        clearTimeout(this.cursorTimer);
        this.cursorKey ||= CursorCodes.includes(input);  // since the game last waited
        this.enter ||= input === Enter;
    }

    codeAt(square) {
        return this.program._TorvelViewSquare(Math.floor(square / 10), square % 10);
    }

    // now: what the page says things from, as the game stands.
    now() {
        const p = this.program, move = p._TorvelViewBlackMove(), to = Math.floor(move / 100) % 100;
        return {
            cursor: p._TorvelViewCursor(), chosen: p._TorvelViewChosen(), moveNumber: p._TorvelViewMoveNumber(),
            blackMove: { from: move % 100, to, kind: this.codeAt(to) % 10, taken: Math.floor(move / 10000) },
        };
    }

    // gameWaits is told when the game (`program`, its module) waits for the
    // player with nothing typed ahead: it says what has changed since the
    // game last waited.
    gameWaits(program) {
        this.program = program;
        const now = this.now(), last = this.last, say = (words) => this.say(words);
        const chosen = () => now.chosen !== 0 && say(pieceOn(now.chosen, this.codeAt(now.chosen), 'chosen'));
        let cursorMoved = true;
        if (last === null || now.moveNumber < last.moveNumber) {
            if (now.moveNumber > 0) say(blackMoveWords(now.blackMove));
            chosen();
        } else {
            if (now.moveNumber > last.moveNumber) {
                say(blackMoveWords(now.blackMove));
            } else if (last.chosen !== 0 && now.chosen === 0) {
                say(pieceOn(last.chosen, this.codeAt(last.chosen), 'given back'));
            } else if (last.chosen === 0 && now.chosen === 0 && this.enter) {
                // Enter where there is no White piece: the game passes over it in silence.
                say(`no white piece on ${squareName(now.cursor)}`);
            }
            if (now.chosen !== last.chosen) chosen();
            // Said again where the cursor could not move: at the board's edge.
            cursorMoved = now.cursor !== last.cursor || this.cursorKey;
        }
        this.last = now;
        this.cursorKey = this.enter = false;
        if (this.positionAsked) this.sayPosition();
        if (cursorMoved) {
            const words = cursorWords(now.cursor, this.codeAt(now.cursor));
            this.cursorTimer = setTimeout(() => say(words), this.pauseMs);
        }
    }

    // askPosition says the whole position now if the game waits for the
    // player, else when it next does.
    askPosition() {
        this.positionAsked = true;
        if (this.program !== null) this.sayPosition();
    }

    sayPosition() {
        this.positionAsked = false;
        const now = this.now();
        this.say(positionWords((square) => this.codeAt(square), now.chosen, now.cursor));
    }
}
