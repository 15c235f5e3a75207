// The game told to a player who cannot see the screen, in the page's live
// region: the cursor's square and what stands there, a run of cursor keys
// said once where it stops, the piece chosen and given back (or none, for an
// Enter with nothing to choose), the computer's move once with what it took
// and its value, where the game stands after a takeback, and with `?` the
// whole position, with `v` the panel; both are the page's own keys and never
// reach the game.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const d = require('./driver.js');
const h = require('./harness.js');

const shared = d.sharedSite();

// Every line ever added to the live region, in order (the region itself
// keeps only the last ones).
function recordSaid() {
    window.saidLines = [];
    new MutationObserver((changes) => {
        for (const change of changes) {
            if (change.target.id !== 'said') continue;
            for (const node of change.addedNodes) window.saidLines.push(node.textContent);
        }
    }).observe(document, { childList: true, subtree: true });
}

function open(query = '?log&fast', options = {}) {
    return d.openGame(shared, query, { init: recordSaid, ...options });
}

function saidCount(page) {
    return page.evaluate(() => window.saidLines.length);
}

// saidAfter presses `keys` (browser key names) one after the other and gives
// the lines said since, once the last of them is `last` (bounded wait). No
// line can come after the last said: the cursor's square is said last, and
// that of a key passed over never.
async function saidAfter(page, keys, last) {
    const before = await saidCount(page);
    for (const key of keys) await page.key(key);
    await d.settle(page);
    await page.waitForFunction(([from, want]) => window.saidLines.length > from &&
        window.saidLines[window.saidLines.length - 1] === want, [before, last], { timeout: 10000 })
        .catch(async () => assert.fail(`waited for "${last}"; said: ${JSON.stringify(await lines(page, before))}`));
    return lines(page, before);
}

function lines(page, from = 0) {
    return page.evaluate((start) => window.saidLines.slice(start), from);
}

const StartPosition = 'White: king e1; queen d1; rooks a1, h1; bishops c1, f1; knights b1, g1; ' +
    'pawns a2, b2, c2, d2, e2, f2, g2, h2. Black: king e8; queen d8; rooks a8, h8; bishops c8, f8; ' +
    'knights b8, g8; pawns a7, b7, c7, d7, e7, f7, g7, h7. Choosing a piece; the cursor on a2.';

test('in Chromium\'s accessibility tree the cursor\'s square is in the polite log, as a screen reader finds it',
    { skip: d.Engine !== 'chromium' && 'the accessibility tree is read through Chromium\'s own protocol' }, async () => {
    const page = await open();
    await page.waitForFunction(() => window.saidLines.includes('a2, white pawn'));
    const cdp = await page.context.newCDPSession(page.page);
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const region = nodes.find((n) => n.role?.value === 'log');
    const inRegion = (id) => {
        const node = nodes.find((n) => n.nodeId === id);
        return node.name?.value === 'a2, white pawn' || (node.childIds ?? []).some(inRegion);
    };
    assert.ok(region.childIds.some(inRegion), 'the square is in the live region');
    await d.assertClean(page);
    await page.close();
});

test('the cursor\'s square is said as it moves, a run of keys once, where it stops', async () => {
    const page = await open();
    await page.waitForFunction(() => window.saidLines.includes('a2, white pawn'));
    assert.deepEqual(await lines(page), ['A new game: you play White. Choose a piece.', 'a2, white pawn']);
    assert.deepEqual(await saidAfter(page, ['ArrowRight'], 'b2, white pawn'), ['b2, white pawn']);
    assert.deepEqual(await saidAfter(page, ['ArrowUp'], 'b3, empty'), ['b3, empty']);
    // Six keys pressed one after the other, each read as it comes (the game
    // waits for each): only the square they stop on is said.
    const run = ['ArrowUp', 'ArrowUp', 'ArrowUp', 'ArrowRight', 'ArrowRight', 'ArrowRight'];
    assert.deepEqual(await saidAfter(page, run, 'e6, empty'), ['e6, empty']);
    assert.deepEqual(await saidAfter(page, ['ArrowUp'], 'e7, black pawn'), ['e7, black pawn']);
    assert.deepEqual(await saidAfter(page, ['H'], 'e8, black king'), ['e8, black king']);
    // At the edge the cursor stays, and its square is said again.
    assert.deepEqual(await saidAfter(page, ['ArrowUp'], 'e8, black king'), ['e8, black king']);
    // Enter there chooses nothing: the game is silent, the page is not.
    assert.deepEqual(await saidAfter(page, ['Enter'], 'black king on e8 cannot be chosen: choose a white piece'),
        ['black king on e8 cannot be chosen: choose a white piece']);
    assert.deepEqual(await saidAfter(page, ['ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter'],
        'no piece on e5: choose a white piece'), ['no piece on e5: choose a white piece']);
    await d.assertClean(page);
    await page.close();
});

test('a piece chosen and given back is said; keys typed during the choice\'s tone are said once', async () => {
    // Without ?fast, so that the keys after Enter come during its tone.
    const page = await open('?log');
    await page.waitForFunction(() => window.saidLines.includes('a2, white pawn'));
    const before = await saidCount(page);
    await d.typeAtOnce(page, ['enter', 'up', 'up', 'right', 'right', 'right', 'up']);
    await d.settle(page);
    await page.waitForFunction((from) => window.saidLines.slice(from).includes('d5, empty'), before);
    assert.deepEqual(await lines(page, before), ['white pawn on a2 chosen', 'd5, empty']);
    // Refused, the pawn is given back.
    assert.deepEqual(await saidAfter(page, ['Enter'], 'white pawn on a2 given back'),
        ['Illegal Move', 'white pawn on a2 given back']);
    await d.assertClean(page);
    await page.close();
});

test('? says the whole position and whose choice it is; it starts a game too', async () => {
    const page = await open('?log&fast', { startKey: '?' });
    await page.waitForFunction(() => window.saidLines.includes('a2, white pawn'));
    assert.deepEqual(await lines(page), ['A new game: you play White. Choose a piece.', StartPosition, 'a2, white pawn']);
    const before = await saidCount(page);
    await page.key('?');
    await page.waitForFunction((from) => window.saidLines.length > from, before);
    assert.deepEqual(await lines(page, before), [StartPosition]);
    // All 32 pieces, each once.
    const squares = StartPosition.match(/\b[a-h][1-8]\b/g);
    assert.equal(new Set(squares.slice(0, -1)).size, 32);
    await saidAfter(page, ['ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'Enter'], 'white pawn on e2 chosen');
    const chosen = await saidCount(page);
    await page.key('?');
    await page.waitForFunction((from) => window.saidLines.length > from, chosen);
    const [position] = await lines(page, chosen);
    assert.match(position, /^White: king e1; .* pawns a7, b7, c7, d7, e7, f7, g7, h7\. Choosing a destination for the white pawn on e2; the cursor on e2\.$/);
    await d.assertClean(page);
    await page.close();
});

// The first moves of tests/data/game1.script, each White move's keys.
const Game1 = [
    'right right right right enter up up enter',                                         // 1. e2-e4
    'left down down enter up up enter',                                                  // 2. d2-d4
    'right right down down down enter left left left left up up up up enter',            // 3. f1-b5
    'enter right up enter',                                                              // 4. b5:c6
    'right down down down down down enter right right right right up up up up enter',    // 5. d1-h5
    'enter left left up up enter',                                                       // 6. h5:f7
    'right down down down down down down enter left up up enter',                        // 7. g1-f3
    'left left left left down down enter right up up enter',                             // 8. b1-c3
].map(h.scriptTokens);

// playMove types one move's keys and gives what was said of it, once the
// computer's answer is said.
async function playMove(page, tokens) {
    const before = await saidCount(page);
    await d.type(page, tokens);
    await d.settle(page);
    await page.waitForFunction((from) => window.saidLines.slice(from).some((l) => /^Black: [a-z]/.test(l)), before);
    return lines(page, before);
}

// valueAfter: the panel's "Value:" (or, at 294, "Exp. Value:") after
// `moves`, in words ("value minus 0.30").
function valueAfter(moves, y = 267, name = 'value') {
    const drawn = h.runnerResult(moves.flat()).lines.filter((l) => l.startsWith(`text 520 ${y} 12 `));
    return `${name} ${drawn.at(-1).slice(drawn.at(-1).indexOf('"') + 1, -1).replace(/^-/, 'minus ')}`;
}

test('the computer\'s move is said once, with what it took and its value, a taken king too', async () => {
    const page = await open();
    const said = [];
    for (const tokens of Game1) said.push(await playMove(page, tokens));
    const black = said.map((move) => move.filter((l) => /Black/.test(l)));
    const moves = [
        'pawn e7 to e6',
        'pawn b7 to b6',
        'knight b8 to c6',
        'pawn d7 takes bishop on c6',  // after White's bishop took on c6
        'queen d8 takes pawn on d4',
        'king e8 takes queen on f7',   // after White's queen took on f7
        'queen d4 takes pawn on e4',
        'queen e4 takes king on e1',
    ];
    assert.deepEqual(black, moves.map((move, i) => [`Black: ${move}, ${valueAfter(Game1.slice(0, i + 1))}`]));
    assert.ok(said[7].includes('your king has been taken (F2: new game)'), said[7].join(' | '));
    // The position after it says the king taken.
    const before = await saidCount(page);
    await page.key('?');
    await page.waitForFunction((from) => window.saidLines.length > from, before);
    const [position] = await lines(page, before);
    assert.match(position, /^White: king taken; rooks a1, h1; bishop c1; knights c3, f3; pawns a2, b2, c2, f2, g2, h2\. Black: king f7; queen e1; /);
    await d.assertClean(page);
    await page.close();
});

// A takeback says where the game stands again, and the move after it is
// said as any other: move, takeback, move, the takeback onto a kept copy.
test('after a takeback the game is said as it stands, and the next answer once', async () => {
    const page = await open();
    await playMove(page, Game1[0]);
    await playMove(page, Game1[1]);
    const first = valueAfter(Game1.slice(0, 1));
    assert.deepEqual(await saidAfter(page, ['Backspace'], 'e4, white pawn'),
        [`Move taken back, to move 1. Black: pawn e7 to e6, ${first}.`, 'e4, white pawn']);
    const panel = `Move 1. White: pawn e2 to e4. Black: pawn e7 to e6. ${valueAfter(Game1.slice(0, 1), 267, 'Value')}, ` +
        `${valueAfter(Game1.slice(0, 1), 294, 'expected value')}. Choose a piece.`;
    assert.deepEqual(await saidAfter(page, ['v'], panel), [panel]);
    await saidAfter(page, ['Backspace'], 'Move taken back: no move played.');
    const again = await playMove(page, Game1[0]);
    assert.deepEqual(again.filter((l) => /Black/.test(l)), [`Black: pawn e7 to e6, ${first}`]);
    await d.assertClean(page);
    await page.close();
});

test('? is the page\'s: the game\'s log and screen are those of the same keys without it', async () => {
    const page = await open();
    const moves = Game1.slice(0, 4).flat();
    const tokens = ['63', ...moves.slice(0, 5), '63', ...moves.slice(5, 13), '63', ...moves.slice(13), '63'];
    await d.type(page, tokens);
    await d.settle(page);
    const expected = h.runnerResult(moves);
    h.assertSameLog(await d.pageLog(page), expected.lines);
    assert.equal(h.differentPixels(await d.canvasPixels(page), expected.pixels), 0);
    assert.equal((await lines(page)).filter((l) => l.startsWith('White: king')).length, 4);
    await d.assertClean(page);
    await page.close();
});
