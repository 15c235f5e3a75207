// The game told to a player who cannot see the screen, in the live region
// beside the panel's own lines: where the cursor is and what stands there,
// the piece chosen or given back, the computer's move with what it took, and
// on request (the `?` key) the whole position. Everything said is asked of
// the game itself (GameView, over the program's exports in
// src/app/game_view.h), never read from the screen, and is said when the
// game waits for the player: keys typed ahead are said once, for where they
// leave the game. The cursor's square waits a moment more, and is not said
// at all when the player has gone on meanwhile: a run of cursor keys is said
// once, where it stops, rather than as a queue of squares already left.

// Squares are 10 * file + rank (12 is a2), pieces their board codes: 0 empty,
// the kind for White, the kind + 10 for Black.
const KindNames = [null, 'pawn', 'knight', 'rook', 'bishop', 'queen', 'king'];
const KindPlurals = [null, 'pawns', 'knights', 'rooks', 'bishops', 'queens', 'kings'];
// The order in which the position names a side's pieces.
const PositionKinds = [6, 5, 3, 4, 2, 1];
const King = 6;
// The codes the game reads as cursor keys: the arrows' second codes, which
// capital H, P, K and M share.
const CursorCodes = new Set([72, 80, 75, 77]);
const Enter = 13;
// How long the game must wait for the player before the cursor's square is
// said: longer than the gaps in a run of keys, short against speech.
export const CursorPauseMs = 200;

export function squareName(square) {
    return 'abcdefgh'[Math.floor(square / 10) - 1] + String(square % 10);
}

function sideOf(code) {
    return code > 10 ? 'black' : 'white';
}

// pieceName: "white pawn", "black queen".
export function pieceName(code) {
    return `${sideOf(code)} ${KindNames[code % 10]}`;
}

// cursorWords: "b2, white pawn", "e5, empty".
export function cursorWords(square, code) {
    return `${squareName(square)}, ${code === 0 ? 'empty' : pieceName(code)}`;
}

export function chosenWords(square, code) {
    return `${pieceName(code)} on ${squareName(square)} chosen`;
}

export function givenBackWords(square, code) {
    return `${pieceName(code)} on ${squareName(square)} given back`;
}

// nothingChosenWords: Enter on a square without a White piece chooses
// nothing, which the game passes over in silence.
export function nothingChosenWords(square) {
    return `no white piece on ${squareName(square)}`;
}

// blackMoveWords tells the computer's move: "Black: knight b8 to c6",
// "Black: queen d8 takes pawn on h4"; `move` is { from, to, kind, taken }
// (taken 0: nothing taken; from 0: the computer had no move).
export function blackMoveWords(move) {
    if (move.from === 0) return 'Black: no move';
    const piece = `${KindNames[move.kind]} ${squareName(move.from)}`;
    if (move.taken === 0) return `Black: ${piece} to ${squareName(move.to)}`;
    return `Black: ${piece} takes ${KindNames[move.taken]} on ${squareName(move.to)}`;
}

// sideWords names one side's pieces, kind by kind, each with its squares by
// file and rank: "king e1; queen d1; rooks a1, h1; ...". A king no longer
// there is said to be taken: the game goes on without it.
function sideWords(squares) {
    const parts = [];
    if (squares[King].length === 0) parts.push('king taken');
    for (const kind of PositionKinds) {
        const list = squares[kind];
        if (list.length === 0) continue;
        const name = list.length === 1 ? KindNames[kind] : KindPlurals[kind];
        parts.push(`${name} ${list.map(squareName).join(', ')}`);
    }
    return parts.join('; ');
}

// positionWords tells the whole position, White's pieces then Black's, and
// what the player chooses now. `codeAt(square)` gives what stands on a
// square; `chosen` is the chosen piece's square (0: none), `cursor` the
// cursor's.
export function positionWords(codeAt, chosen, cursor) {
    const sides = [[], []].map(() => KindNames.map(() => []));
    for (let file = 1; file <= 8; ++file) {
        for (let rank = 1; rank <= 8; ++rank) {
            const square = 10 * file + rank;
            const code = codeAt(square);
            if (code > 0) sides[code > 10 ? 1 : 0][code % 10].push(square);
        }
    }
    const choice = chosen === 0
        ? 'Choosing a piece'
        : `Choosing a destination for the ${pieceName(codeAt(chosen))} on ${squareName(chosen)}`;
    return `White: ${sideWords(sides[0])}. Black: ${sideWords(sides[1])}. ` +
        `${choice}; the cursor on ${squareName(cursor)}.`;
}

// GameView asks the program of one game where things stand.
export class GameView {
    constructor(program) {
        this.program = program;
    }

    codeAt(square) {
        return this.program._TorvelViewSquare(Math.floor(square / 10), square % 10);
    }

    // now: what the page says things from, as the game stands.
    now() {
        const p = this.program;
        const to = p._TorvelViewBlackTo();
        return {
            cursor: p._TorvelViewCursor(),
            chosen: p._TorvelViewChosen(),
            moveNumber: p._TorvelViewMoveNumber(),
            blackMove: {
                from: p._TorvelViewBlackFrom(), to,
                kind: to === 0 ? 0 : this.codeAt(to) % 10, taken: p._TorvelViewBlackTaken(),
            },
        };
    }
}

export class Speech {
    // say(text) says a line in the live region; the cursor's square is said
    // once the game has waited `pauseMs` for the player.
    constructor(say, pauseMs = CursorPauseMs) {
        this.say = say;
        this.pauseMs = pauseMs;
        this.cursorTimer = null;
        this.view = null;          // the game waiting for the player, null while it runs
        this.last = null;          // where things stood when the game last waited; null: a new game
        this.cursorKey = false;    // a cursor key was read since
        this.enter = false;        // so was Enter
        this.positionAsked = false;
    }

    // forget: the game is left (a new one starts, or it ended); the first
    // wait of the next says where things stand.
    forget() {
        clearTimeout(this.cursorTimer);
        this.cursorTimer = null;
        this.view = null;
        this.last = null;
        this.cursorKey = false;
        this.enter = false;
    }

    // inputRead is told of each input the game reads from the page (a key
    // code, a click or a new game).
    inputRead(input) {
        this.view = null;
        clearTimeout(this.cursorTimer);
        this.cursorTimer = null;
        if (CursorCodes.has(input)) this.cursorKey = true;
        if (input === Enter) this.enter = true;
    }

    // gameWaits is told when the game (`program`, its module) waits for the
    // player with nothing typed ahead: it says what has changed since the
    // game last waited.
    gameWaits(program) {
        const view = new GameView(program);
        this.view = view;
        const now = view.now(), last = this.last;
        let cursorMoved = true;
        if (last === null || now.moveNumber < last.moveNumber) {
            if (now.moveNumber > 0) this.say(blackMoveWords(now.blackMove));
            if (now.chosen !== 0) this.say(chosenWords(now.chosen, view.codeAt(now.chosen)));
        } else {
            if (now.moveNumber > last.moveNumber) {
                this.say(blackMoveWords(now.blackMove));
            } else if (last.chosen !== 0 && now.chosen === 0) {
                this.say(givenBackWords(last.chosen, view.codeAt(last.chosen)));
            } else if (last.chosen === 0 && now.chosen === 0 && this.enter) {
                this.say(nothingChosenWords(now.cursor));
            }
            if (now.chosen !== 0 && now.chosen !== last.chosen) {
                this.say(chosenWords(now.chosen, view.codeAt(now.chosen)));
            }
            // Said again where the cursor could not move: at the board's edge.
            cursorMoved = now.cursor !== last.cursor || this.cursorKey;
        }
        this.last = now;
        this.cursorKey = false;
        this.enter = false;
        if (this.positionAsked) this.sayPosition();
        if (cursorMoved) {
            const words = cursorWords(now.cursor, view.codeAt(now.cursor));
            this.cursorTimer = setTimeout(() => {
                this.cursorTimer = null;
                this.say(words);
            }, this.pauseMs);
        }
    }

    // askPosition says the whole position now if the game waits for the
    // player, else when it next does.
    askPosition() {
        this.positionAsked = true;
        if (this.view !== null) this.sayPosition();
    }

    sayPosition() {
        this.positionAsked = false;
        const view = this.view, now = view.now();
        this.say(positionWords((square) => view.codeAt(square), now.chosen, now.cursor));
    }
}
