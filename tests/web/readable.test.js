// The page for a screen reader: the panel's texts as the game draws them
// are said in a polite live region ("White:" with the move played, "Black:"
// with the answer, the values, the messages, the refusals), the canvas has a
// name and a description of the keys in Chromium's accessibility tree, and
// the focus is on the game once it starts.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const d = require('./driver.js');
const h = require('./harness.js');

const shared = d.sharedSite();

function said(page) {
    return page.evaluate(() => [...document.querySelectorAll('#said p')].map((p) => p.textContent));
}

// The lines that tell the board rather than the panel (tests/web/speech.test.js):
// the cursor's square, a piece chosen or given back (or none), the computer's move in words.
const BoardLine = /^[a-h][1-8], |^white [a-z]+ on [a-h][1-8] (chosen|given back)$|^no white piece on |^Black: [a-z]/;

// panelSaid: the lines said of the panel.
async function panelSaid(page) {
    return (await said(page)).filter((line) => !BoardLine.test(line));
}

// lastDrawn gives the last text the runner's log draws at `at` ("480 238")
// in a colour other than the background's.
function lastDrawn(lines, at) {
    const drawn = lines.filter((l) => l.startsWith(`text ${at} `) && !l.startsWith(`text ${at} 0 `));
    const line = drawn[drawn.length - 1];
    return line.slice(line.indexOf('"') + 1, -1).trim();
}

test('after e2-e4 and the answer the live region holds the moves, the values and the message', async () => {
    const page = await d.openGame(shared);
    const tokens = h.scriptTokens('right right right right enter up up enter');
    await d.type(page, tokens);
    await d.settle(page);
    const log = h.runnerResult(tokens).lines;
    assert.deepEqual(await panelSaid(page), [
        'Choose a Piece',
        'Choose a Field to Go',
        'White: 1.  E2-E4',
        `Black: ${lastDrawn(log, '480 238')}`,
        `Value: ${lastDrawn(log, '520 267')}`,
        `Exp. Value: ${lastDrawn(log, '520 294')}`,
        `Perfect Move: ${lastDrawn(log, '545 323')}`,
        'Choose a Piece',
    ]);
    assert.match(lastDrawn(log, '480 238'), /^1\. {2}[A-Z]?[A-H][1-8][-:][A-H][1-8]$/);
    const region = await page.evaluate(() => {
        const r = document.getElementById('said');
        return [r.getAttribute('aria-live'), r.getAttribute('role'), r.getBoundingClientRect().width];
    });
    assert.deepEqual(region, ['polite', 'log', 1]);

    // A refusal is said too, and no erasure is.
    await d.type(page, h.scriptTokens('left left left left down down enter enter'));
    await d.settle(page);
    const lines = await panelSaid(page);
    assert.deepEqual(lines.slice(8), ['Choose a Field to Go', 'Cant Take your Own', 'Choose a Piece']);
    await d.assertClean(page);
    await page.close();
});

test('Chromium\'s accessibility tree names the canvas and describes its keys; the focus is on it',
    { skip: d.Engine !== 'chromium' && 'the accessibility tree is read through Chromium\'s own protocol' }, async () => {
    const page = await d.openGame(shared);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    const cdp = await page.context.newCDPSession(page.page);
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const canvas = nodes.find((n) => n.role?.value === 'application');
    assert.ok(canvas, 'the canvas is in the tree, as an application');
    assert.equal(canvas.name?.value, 'Torvel, chess against the computer');
    assert.match(canvas.description?.value ?? '', /Arrows.*move the cursor.*F2: a new game.*\?: hear the position/s);
    assert.ok(canvas.properties.some((p) => p.name === 'focused' && p.value.value === true), 'focused');
    const log = nodes.find((n) => n.role?.value === 'log');
    assert.ok(log, 'the live region is in the tree');
    assert.ok(log.properties.some((p) => p.name === 'live' && p.value.value === 'polite'));
    await d.assertClean(page);
    await page.close();
});

test('a game gone on with after a reload says the panel as it stands', async () => {
    const page = await d.openGame(shared);
    const tokens = h.scriptTokens('right right right right enter up up enter');
    await d.type(page, tokens);
    await d.settle(page);
    const before = await panelSaid(page);
    await page.reload();
    await d.waitForState(page, 'waiting');
    assert.deepEqual(await panelSaid(page), before.slice(2));  // the start's messages were replayed, not said
    // And where the game stands: the computer's last move, the cursor's square.
    await page.waitForFunction(() => document.getElementById('said').textContent.includes('e4, white pawn'));
    assert.deepEqual((await said(page)).filter((line) => BoardLine.test(line)),
        ['Black: pawn e7 to e6', 'e4, white pawn']);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    await d.assertClean(page);
    await page.close();
});
