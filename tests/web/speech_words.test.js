// The words the page says of the board (web/js/speech.js), in Node: the
// position, the computer's move, the cursor's square, and what is said at
// each wait of the game, given a program that answers as the game's exports.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { HandTimers, loadPageModule } = require('./node_support.js');

const speechModule = loadPageModule('speech.js');

// Pieces by square ("e1"), as board codes: kind for White, kind + 10 for Black.
const K = { p: 1, n: 2, r: 3, b: 4, q: 5, k: 6 };
function board(pieces) {
    const codes = new Map();
    for (const [square, piece] of Object.entries(pieces)) {
        if (piece === undefined) continue;  // taken away
        const code = K[piece.toLowerCase()] + (piece === piece.toLowerCase() ? 10 : 0);
        codes.set(10 * (square.charCodeAt(0) - 96) + Number(square[1]), code);
    }
    return (square) => codes.get(square) ?? 0;
}

function startBoard() {
    const pieces = {};
    'RNBQKBNR'.split('').forEach((piece, i) => {
        const file = 'abcdefgh'[i];
        pieces[`${file}1`] = piece;
        pieces[`${file}2`] = 'P';
        pieces[`${file}7`] = 'p';
        pieces[`${file}8`] = piece.toLowerCase();
    });
    return pieces;
}

test('the position: White then Black, each kind with its squares by file and rank, and the choice', async () => {
    const { positionWords } = await speechModule;
    assert.equal(positionWords(board(startBoard()), 0, 12),
        'White: king e1; queen d1; rooks a1, h1; bishops c1, f1; knights b1, g1; ' +
        'pawns a2, b2, c2, d2, e2, f2, g2, h2. Black: king e8; queen d8; rooks a8, h8; ' +
        'bishops c8, f8; knights b8, g8; pawns a7, b7, c7, d7, e7, f7, g7, h7. ' +
        'Choosing a piece; the cursor on a2.');
    // One of a kind is singular, two queens plural; squares of a kind by file, then rank.
    const few = board({ h8: 'Q', a1: 'Q', b3: 'P', b2: 'P', e1: 'K', c7: 'k', h1: 'n' });
    assert.equal(positionWords(few, 22, 58),
        'White: king e1; queens a1, h8; pawns b2, b3. Black: king c7; knight h1. ' +
        'Choosing a destination for the white pawn on b2; the cursor on e8.');
    // A king gone is said taken.
    assert.equal(positionWords(board({ d4: 'q', a2: 'P' }), 0, 11),
        'White: king taken; pawn a2. Black: king taken; queen d4. Choosing a piece; the cursor on a1.');
});

test('the computer\'s move: what moved from where to where, and what it took', async () => {
    const { blackMoveWords } = await speechModule;
    const cases = [
        [{ from: 28, to: 36, kind: 2, taken: 0 }, 'Black: knight b8 to c6'],
        [{ from: 48, to: 84, kind: 5, taken: 1 }, 'Black: queen d8 takes pawn on h4'],
        [{ from: 54, to: 51, kind: 5, taken: 6 }, 'Black: queen e4 takes king on e1'],
        [{ from: 57, to: 56, kind: 1, taken: 0 }, 'Black: pawn e7 to e6'],
        [{ from: 0, to: 0, kind: 0, taken: 0 }, 'Black: no move'],
    ];
    for (const [move, words] of cases) assert.equal(blackMoveWords(move), words);
    assert.equal(blackMoveWords(cases[3][0], -30), 'Black: pawn e7 to e6, value minus 0.30');
});

test('values as the panel writes them, and the panel in words', async () => {
    const { valueWords, whiteMoveWords, panelWords, NoValue } = await speechModule;
    const values = [[-30, 'value minus 0.30'], [0, 'value 0.00'], [5, 'value 0.05'], [-1205, 'value minus 12.05'],
        [14999, 'value 149.99']];
    for (const [hundredths, words] of values) assert.equal(valueWords(hundredths), words);
    assert.equal(whiteMoveWords(52 + 100 * 54 + 100000), 'White: pawn e2 to e4');
    assert.equal(whiteMoveWords(25 + 100 * 36 + 10000 + 400000), 'White: bishop b5 takes on c6');
    const move = { moveNumber: 1, whiteMove: 52 + 100 * 54 + 100000, blackMove: { from: 57, to: 56, kind: 1, taken: 0 },
        value: -30, expected: -24, chosen: 0, chosenCode: 0 };
    assert.equal(panelWords(move), 'Move 1. White: pawn e2 to e4. Black: pawn e7 to e6. ' +
        'Value minus 0.30, expected value minus 0.24. Choose a piece.');
    assert.equal(panelWords({ ...move, value: NoValue, blackMove: { from: 0 }, chosen: 54, chosenCode: 1 }),
        'Move 1. White: pawn e2 to e4. Black: no move. Choose a square for the white pawn on e4.');
    assert.equal(panelWords({ moveNumber: 0, chosen: 0 }), 'No move yet. Choose a piece.');
});

test('the square of a click as the program reads it, none off the board', async () => {
    const { clickedSquare } = await speechModule;
    const click = (x, y) => 256 + y * 640 + x;
    const cases = [[click(30, 449), 11], [click(29, 449), 0], [click(349, 130), 88], [click(350, 130), 0],
        [click(349, 129), 0], [click(30, 450), 0], [click(200, 270), 55], [click(200, 290), 54], [13, 0], [-2, 0]];
    for (const [input, square] of cases) assert.equal(clickedSquare(input), square, String(input));
});

test('the cursor\'s square', async () => {
    const { cursorWords } = await speechModule;
    assert.equal(cursorWords(22, 1), 'b2, white pawn');
    assert.equal(cursorWords(55, 0), 'e5, empty');
    assert.equal(cursorWords(48, 15), 'd8, black queen');
    assert.equal(cursorWords(81, 13), 'h1, black rook');
    assert.equal(cursorWords(31, 4), 'c1, white bishop');
    assert.equal(cursorWords(72, 2), 'g2, white knight');
    assert.equal(cursorWords(18, 16), 'a8, black king');
});

// FakeProgram answers as the program's exports do, from a game state the
// test sets.
class FakeProgram {
    constructor(pieces) {
        this.codeAt = board(pieces);
        this.cursor = 12;
        this.chosen = 0;
        this.moveNumber = 0;
        this.black = 0;  // from + 100 * to + 10000 * taken
        this.value = -2147483648;
    }
    _TorvelViewSquare(x, y) { return this.codeAt(10 * x + y); }
    _TorvelViewCursor() { return this.cursor; }
    _TorvelViewChosen() { return this.chosen; }
    _TorvelViewMoveNumber() { return this.moveNumber; }
    _TorvelViewBlackMove() { return this.black; }
    _TorvelViewValue() { return this.value; }
}

// Timers run by hand: the cursor's square is said once the game has waited.
function handTimers(t) {
    const timers = new HandTimers();
    timers.enable();
    t.after(() => timers.reset());
    return () => timers.tick(1000);
}

test('each wait says what changed: the cursor, a choice, a move; a run of keys once', async (t) => {
    const { Speech } = await speechModule;
    const pass = handTimers(t);
    const said = [];
    const speech = new Speech((line) => said.push(line));
    const game = new FakeProgram(startBoard());
    const wait = () => {
        speech.gameWaits(game);
        pass();
        return said.splice(0);
    };
    const read = (...codes) => codes.forEach((code) => speech.inputRead(code, game));

    // The first wait: a new game, and where the cursor starts.
    assert.deepEqual(wait(), ['A new game: you play White. Choose a piece.', 'a2, white pawn']);
    read(0, 77);
    game.cursor = 22;
    assert.deepEqual(wait(), ['b2, white pawn']);
    read(13);
    game.chosen = 22;
    assert.deepEqual(wait(), ['white pawn on b2 chosen']);
    read(0, 75);  // at the edge: the same square again
    game.cursor = 12;
    read(0, 75);
    assert.deepEqual(wait(), ['a2, white pawn']);
    read(0, 75);
    assert.deepEqual(wait(), ['a2, white pawn']);
    read(13);
    game.chosen = 0;  // refused: given back
    assert.deepEqual(wait(), ['white pawn on b2 given back']);
    read(32);  // a key that is no cursor key says nothing
    assert.deepEqual(wait(), []);

    // Keys read before the square was said: only the last square is.
    read(0, 72);
    game.cursor = 13;
    speech.gameWaits(game);
    read(0, 72);
    game.cursor = 14;
    assert.deepEqual(wait(), ['a4, empty']);
    // Enter, or a click, where there is no White piece: the game does
    // nothing, the page says so; the square is the one the Enter was read on.
    read(13);
    assert.deepEqual(wait(), ['no piece on a4: choose a white piece']);
    read(13, 0, 72);
    game.cursor = 15;
    assert.deepEqual(wait(), ['no piece on a4: choose a white piece', 'a5, empty']);
    read(256 + 170 * 640 + 110);  // a click on c7: the cursor goes there, and Enter
    game.cursor = 37;
    assert.deepEqual(wait(), ['black pawn on c7 cannot be chosen: choose a white piece', 'c7, black pawn']);
    read(256 + 100 * 640 + 110);  // a click off the board: nothing, and nothing said
    assert.deepEqual(wait(), []);
    game.cursor = 14;
    speech.gameWaits(game);
    pass();
    said.splice(0);

    // A move played: the computer's answer, not the choice given up.
    game.chosen = 22;
    assert.deepEqual(wait(), ['white pawn on b2 chosen']);
    read(13);
    game.chosen = 0;
    game.moveNumber = 1;
    game.black = 57 + 100 * 56;
    game.value = -30;
    game.codeAt = board({ ...startBoard(), e7: undefined, e6: 'p' });
    assert.deepEqual(wait(), ['Black: pawn e7 to e6, value minus 0.30']);

    // ? says the position at once while the game waits; asked while it
    // runs, at its next wait.
    speech.askPosition();
    const [position] = said.splice(0);
    assert.match(position, /^White: king e1; .* pawns a7, b7, c7, d7, e6, f7, g7, h7\. Choosing a piece; the cursor on a4\.$/);
    read(0, 80);
    speech.askPosition();
    assert.deepEqual(said, []);
    game.cursor = 13;
    const next = wait();
    assert.equal(next.length, 2);
    assert.match(next[0], /^White: .* the cursor on a3\.$/);
    assert.equal(next[1], 'a3, empty');

    // A takeback: where the game stands again, the answer before said anew.
    read(-2);
    game.moveNumber = 0;
    game.black = 0;
    game.value = -2147483648;
    game.cursor = 12;
    assert.deepEqual(wait(), ['Move taken back: no move played.', 'a2, white pawn']);
    read(-2);
    game.moveNumber = 3;  // (a longer game) taken back to its third move
    game.black = 28 + 100 * 36;
    game.value = 125;
    game.codeAt = board({ ...startBoard(), b8: undefined, c6: 'n' });
    speech.last.moveNumber = 4;
    assert.deepEqual(wait(), ['Move taken back, to move 3. Black: knight b8 to c6, value 1.25.', 'a2, white pawn']);

    // A new game: its first wait says where the cursor starts again.
    read(-1);
    speech.forget();
    const fresh = new FakeProgram(startBoard());
    speech.gameWaits(fresh);
    pass();
    assert.deepEqual(said.splice(0), ['A new game: you play White. Choose a piece.', 'a2, white pawn']);
});

test('a game gone on with says the computer\'s last move and the piece chosen at its first wait', async (t) => {
    const { Speech } = await speechModule;
    const pass = handTimers(t);
    const said = [];
    const speech = new Speech((line) => said.push(line));
    const game = new FakeProgram({ ...startBoard(), b8: undefined, c6: 'n' });
    game.moveNumber = 3;
    game.black = 28 + 100 * 36;
    game.value = -30;
    game.chosen = 12;
    game.cursor = 14;
    speech.gameWaits(game);
    pass();
    assert.deepEqual(said, ['Back to the game at move 3. Black: knight b8 to c6, value minus 0.30.',
        'white pawn on a2 chosen', 'a4, empty']);
});
