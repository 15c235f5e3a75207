// The game told to a player who cannot see the screen, in the live region:
// where the cursor is and what stands there, the piece chosen or given back
// (or none, for an Enter where there is no White piece), the computer's move
// with what it took and its value, once, and on request the whole position
// (the `?` key) or the panel (`c`). Everything said is asked of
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
// What the program's view gives for no value (TorvelViewNoValue).
export const NoValue = -2147483648;
// How long the game must wait for the player before the cursor's square is
// said: longer than the gaps in a run of keys, short against speech.
export const CursorPauseMs = 200;

// clickedSquare gives the square of a click as the program reads it
// (ClickBase + y * 640 + x, in game pixels), 0 for another input or a click
// off the board. Square (X, Y) covers x 40X - 10 .. 40X + 29, y 450 - 40Y ..
// 489 - 40Y.
const ClickBase = 256;
export function clickedSquare(input) {
    if (input < ClickBase) return 0;
    const x = (input - ClickBase) % 640, y = Math.floor((input - ClickBase) / 640);
    const file = Math.floor((x + 10) / 40), rank = Math.floor((489 - y) / 40);
    return file >= 1 && file <= 8 && rank >= 1 && rank <= 8 ? 10 * file + rank : 0;
}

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
export function blackMoveWords({ from, to, kind, taken }, value = NoValue) {
    if (from === 0) return 'Black: no move';
    return `Black: ${Kinds[kind]} ${squareName(from)} ` +
        (taken === 0 ? `to ${squareName(to)}` : `takes ${Kinds[taken]} on ${squareName(to)}`) +
        (value === NoValue ? '' : `, ${valueWords(value)}`);
}

// valueWords tells a value given in hundredths as the panel writes it:
// "value minus 0.30".
export function valueWords(hundredths, name = 'value') {
    const size = Math.abs(hundredths);
    return `${name} ${hundredths < 0 ? 'minus ' : ''}${Math.floor(size / 100)}.${String(size % 100).padStart(2, '0')}`;
}

// whiteMoveWords tells the player's move, as the view gives it (origin +
// 100 * destination, + 10000 for a capture, + 100000 * the kind): "White:
// pawn e2 to e4", "White: bishop b5 takes on c6".
export function whiteMoveWords(move) {
    const from = move % 100, to = Math.floor(move / 100) % 100;
    const takes = Math.floor(move / 10000) % 10 === 1, kind = Math.floor(move / 100000);
    return `White: ${Kinds[kind]} ${squareName(from)} ${takes ? 'takes on' : 'to'} ${squareName(to)}`;
}

// panelWords tells what the panel shows: the last moves with the values,
// and what the player chooses now. `view` holds the view's answers.
export function panelWords({ moveNumber, whiteMove, blackMove, value, expected, chosen, chosenCode }) {
    const parts = [];
    if (moveNumber === 0) {
        parts.push('No move yet');
    } else {
        parts.push(`Move ${moveNumber}`, whiteMoveWords(whiteMove), blackMoveWords(blackMove));
        if (value !== NoValue) parts.push(`${valueWords(value, 'Value')}, ${valueWords(expected, 'expected value')}`);
    }
    parts.push(chosen === 0 ? 'Choose a piece'
        : `Choose a square for the ${pieceName(chosenCode)} on ${squareName(chosen)}`);
    return `${parts.join('. ')}.`;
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
        this.positionAsked = this.panelAsked = false;
        this.forget();
    }

    // forget: the game is left (a new one starts, or it ended); the first
    // wait of the next says where things stand.
    forget() {
        this.inputRead(-1);
        this.last = null;  // where things stood when the game last waited
        this.cursorKey = false;
        this.emptyEnter = 0;
    }

    // inputRead is told of each input the game reads from the page (a key
    // code, a click or a new game), and `program` the game's module as it
    // reads it.
    inputRead(input, program = null) {
        this.program = null;  // the game's module while it waits for the player
        clearTimeout(this.cursorTimer);
        this.cursorKey ||= CursorCodes.includes(input);  // since the game last waited
        // An Enter with no piece chosen, on a square without a White piece:
        // the game passes over it in silence.
        // A click on a square is the cursor's keys to it and an Enter there.
        const square = input === Enter && program !== null ? program._TorvelViewCursor() : clickedSquare(input);
        if (square !== 0 && program !== null && program._TorvelViewChosen() === 0) {
            const code = program._TorvelViewSquare(Math.floor(square / 10), square % 10);
            this.emptyEnter = code === 0 || code > 10 ? square : 0;
        }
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

    // blackMove: the computer's last move in words, with its value.
    blackMove(now) {
        return blackMoveWords(now.blackMove, this.program._TorvelViewValue());
    }

    // gameWaits is told when the game (`program`, its module) waits for the
    // player with nothing typed ahead: it says what has changed since the
    // game last waited.
    gameWaits(program) {
        this.program = program;
        const now = this.now(), last = this.last, say = (words) => this.say(words);
        const chosen = () => now.chosen !== 0 && say(pieceOn(now.chosen, this.codeAt(now.chosen), 'chosen'));
        let cursorMoved = true;
        if (last === null) {
            // A game begun, or gone on with: where it stands, not the whole panel.
            say(now.moveNumber === 0 ? 'A new game: you play White. Choose a piece.'
                : `Back to the game at move ${now.moveNumber}. ${this.blackMove(now)}.`);
            chosen();
        } else if (now.moveNumber < last.moveNumber) {
            say(now.moveNumber === 0 ? 'Move taken back: no move played.'
                : `Move taken back, to move ${now.moveNumber}. ${this.blackMove(now)}.`);
            chosen();
        } else {
            if (now.moveNumber > last.moveNumber) {
                say(this.blackMove(now));
            } else if (last.chosen !== 0 && now.chosen === 0) {
                say(pieceOn(last.chosen, this.codeAt(last.chosen), 'given back'));
            } else if (now.chosen === 0 && this.emptyEnter !== 0) {
                const code = this.codeAt(this.emptyEnter);
                say(code === 0 ? `no piece on ${squareName(this.emptyEnter)}: choose a white piece`
                    : `${pieceOn(this.emptyEnter, code, 'cannot be chosen')}: choose a white piece`);
            }
            if (now.chosen !== last.chosen) chosen();
            // Said again where the cursor could not move: at the board's edge.
            cursorMoved = now.cursor !== last.cursor || this.cursorKey;
        }
        this.last = now;
        this.cursorKey = false;
        this.emptyEnter = 0;
        if (this.positionAsked) this.sayPosition();
        if (this.panelAsked) this.sayPanel();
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

    // askPanel says what the panel shows, now or at the game's next wait.
    askPanel() {
        this.panelAsked = true;
        if (this.program !== null) this.sayPanel();
    }

    sayPanel() {
        this.panelAsked = false;
        const p = this.program, now = this.now();
        this.say(panelWords({
            moveNumber: now.moveNumber, whiteMove: p._TorvelViewWhiteMove(), blackMove: now.blackMove,
            value: p._TorvelViewValue(), expected: p._TorvelViewExpectedValue(),
            chosen: now.chosen, chosenCode: now.chosen === 0 ? 0 : this.codeAt(now.chosen),
        }));
    }

    sayPosition() {
        this.positionAsked = false;
        const now = this.now();
        this.say(positionWords((square) => this.codeAt(square), now.chosen, now.cursor));
    }
}
