// The page plays as torvel-headless does: for the same keys, its event log
// (with ?log) is the runner's line for line, and its canvas the runner's
// screen pixel for pixel.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const d = require('./driver.js');
const h = require('./harness.js');

const shared = d.sharedSite();

const Cases = [
    { name: 'the start-up screen, the game started with a key', tokens: [] },
    { name: 'the start-up screen, the game started with a click', tokens: [], click: true },
    // The starting key is not the game's: an Enter passed on would choose the a2 pawn.
    { name: 'the start-up screen, the game started with Enter', tokens: [], startKey: 'Enter' },
    { name: 'a refused move (Illegal Move)', tokens: h.scriptTokens('enter up up up enter') },
    { name: 'a refused move (Cant Take your Own)', tokens: h.scriptTokens('enter enter') },
    { name: 'game1.script, to its Esc', tokens: h.readScript('game1.script'), ends: true },
];

for (const c of Cases) {
    test(c.name, async () => {
        const expected = h.runnerResult(c.tokens);
        const page = await d.openGame(shared, '?log&fast', c);
        await d.type(page, c.tokens);
        await d.settle(page);
        assert.equal(await page.evaluate(() => window.torvelState), c.ends ? 'ended' : 'waiting');
        h.assertSameLog(await d.pageLog(page), expected.lines);
        assert.equal(h.differentPixels(await d.canvasPixels(page), expected.pixels), 0);
        await d.assertClean(page);
        await page.close();
    });
}

test('without ?log the page keeps no log, and the screen is the same', async () => {
    const tokens = h.scriptTokens('enter up up enter');
    const expected = h.runnerResult(tokens);
    const page = await d.openGame(shared, '?fast');
    await d.type(page, tokens);
    await d.settle(page);
    assert.equal(await page.evaluate(() => typeof window.torvelLog), 'undefined');
    assert.equal(h.differentPixels(await d.canvasPixels(page), expected.pixels), 0);
    await d.assertClean(page);
    await page.close();
});

// Counts the tones started, from before the page's scripts.
function countTones() {
    window.tonesStarted = 0;
    const start = OscillatorNode.prototype.start;
    OscillatorNode.prototype.start = function (...args) {
        ++window.tonesStarted;
        return start.apply(this, args);
    };
}

// Before the first key or tap the page shows the start-up screen, not black,
// and runs nothing of the game: no tone, no line of its log; the game then
// starts from start-up, with its tone.
test('before the start: the start-up screen shown, and nothing of the game run', async () => {
    const page = await d.open(shared, '?log', { init: countTones });
    const startUp = h.runnerResult([]);
    await page.waitForFunction(() => {
        const canvas = document.getElementById('screen');
        return canvas.getContext('2d').getImageData(0, 0, 1, 1).data[0] !== 0;
    });
    assert.equal(h.differentPixels(await d.canvasPixels(page), startUp.pixels), 0);
    assert.deepEqual(await page.evaluate(() => [(window.torvelLog ?? []).length, window.tonesStarted]), [0, 0]);
    assert.equal(await page.evaluate(() => window.torvelState), 'ready');
    await page.key('Space');
    await d.waitForState(page, 'waiting');
    h.assertSameLog(await d.pageLog(page), startUp.lines);
    assert.equal(startUp.lines[0], 'sound 600');
    assert.ok(await page.evaluate(() => window.tonesStarted) >= 1, 'the start-up tone, after the key');
    await d.assertClean(page);
    await page.close();
});

test('the page before the start: title, start line, a canvas of the game\'s size', async () => {
    const page = await d.open(shared, '');
    assert.equal(await page.title(), 'Torvel');
    assert.equal(await page.text('#notice-text'), 'Click or press a key to play');
    assert.deepEqual(await page.evaluate(() => {
        const canvas = document.getElementById('screen');
        return [canvas.width, canvas.height, getComputedStyle(document.body).backgroundColor];
    }), [640, 480, 'rgb(0, 0, 0)']);
    assert.match(await page.text('#help'), /computer plays Black/);
    await page.key('Space');
    await d.waitForState(page, 'waiting');
    assert.equal(await page.visible('#notice'), false);
    await d.assertClean(page);
    await page.close();
});
