// The game told to a player who cannot see the screen, in the page's live
// region: the cursor's square and what stands there, a run of cursor keys
// said once where it stops, the piece chosen and given back, the computer's
// move with what it took, and with `?` the whole position; `?` is the page's
// own key and never reaches the game.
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
    assert.deepEqual(await lines(page), ['Choose a Piece', 'a2, white pawn']);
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
    assert.deepEqual(await saidAfter(page, ['Enter'], 'no white piece on e8'), ['no white piece on e8']);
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
    assert.deepEqual(await lines(page, before), ['Choose a Field to Go', 'white pawn on a2 chosen', 'd5, empty']);
    // Refused, the pawn is given back.
    assert.deepEqual(await saidAfter(page, ['Enter'], 'white pawn on a2 given back'),
        ['Illegal Move', 'Choose a Piece', 'white pawn on a2 given back']);
    await d.assertClean(page);
    await page.close();
});

test('? says the whole position and whose choice it is; it starts a game too', async () => {
    const page = await open('?log&fast', { startKey: '?' });
    await page.waitForFunction(() => window.saidLines.includes('a2, white pawn'));
    assert.deepEqual(await lines(page), ['Choose a Piece', StartPosition, 'a2, white pawn']);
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

test('the computer\'s move is said with what it took, a taken king too', async () => {
    const page = await open();
    const said = [];
    for (const tokens of Game1) said.push(await playMove(page, tokens));
    const black = said.map((move) => move.filter((l) => /^Black: [a-z]/.test(l)));
    assert.deepEqual(black, [
        ['Black: pawn e7 to e6'],
        ['Black: pawn b7 to b6'],
        ['Black: knight b8 to c6'],
        ['Black: pawn d7 takes bishop on c6'],  // after White's bishop took on c6
        ['Black: queen d8 takes pawn on d4'],
        ['Black: king e8 takes queen on f7'],   // after White's queen took on f7
        ['Black: queen d4 takes pawn on e4'],
        ['Black: queen e4 takes king on e1'],
    ]);
    // Beside the panel's own line, after it.
    const fourth = said[3];
    assert.ok(fourth.indexOf('White: 4.BB5:C6') >= 0 && fourth.indexOf('Black: 4. D7:C6') >= 0, fourth.join(' | '));
    assert.ok(fourth.indexOf('Black: 4. D7:C6') < fourth.indexOf('Black: pawn d7 takes bishop on c6'));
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
