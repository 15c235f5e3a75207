// F2 in the page: a new game, as in the window: the log goes on with a
// "newgame" line and then exactly the log of a fresh game, the screen a fresh
// game's; F2 reaches neither the game nor the browser, and what was typed
// before it and not yet read goes with the old game. The notices under the
// screen: a king taken until a new game, a refusal for about 3 s.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const h = require('./harness.js');

const shared = h.sharedSite();

const FirstMove = h.scriptTokens('right right right right enter up up enter');  // e2-e4
const Dash = ' \u2014 ';
// e2-e4, Ke1-e2, Ke2-e3: Black's queen takes the king on e3.
const KingLosing = h.scriptTokens('click e2 click e4 click e1 click e2 click e2 click e3');

function noticeLine(page) {
    return page.locator('#line').innerText();
}

async function click(page, squares) {
    for (const square of squares) {
        const centre = h.squareCentre(square);
        const point = await h.pixelPoint(page, centre.x, centre.y);
        await page.mouse.click(point.x, point.y);
        await h.settle(page);
    }
}

test('F2 starts a new game from start-up; the log goes on with "newgame", then a fresh game\'s', async () => {
    const { page, errors } = await h.openGame(shared.browser, shared.server);
    await page.evaluate(() => {  // after the page's own listener
        window.f2 = [];
        window.addEventListener('keydown', (event) => {
            if (event.key === 'F2') window.f2.push(event.defaultPrevented);
        });
    });
    await h.type(page, FirstMove);
    await h.settle(page);
    const before = await h.pageLog(page);
    await page.keyboard.press('F2');
    await h.settle(page);
    const startUp = h.runnerResult([]);
    h.assertSameLog(await h.pageLog(page), [...before, 'newgame', ...startUp.lines]);
    assert.equal(h.differentPixels(await h.canvasPixels(page), startUp.pixels), 0);
    assert.deepEqual(await page.evaluate(() => window.f2), [true], 'F2 is kept from the browser');

    // The new game is a fresh program's: move 1, the same answer.
    await h.type(page, FirstMove);
    await h.settle(page);
    const fresh = h.runnerResult(FirstMove);
    h.assertSameLog(await h.pageLog(page), [...before, 'newgame', ...fresh.lines]);
    assert.equal(h.differentPixels(await h.canvasPixels(page), fresh.pixels), 0);
    assert.deepEqual(errors, []);
    await page.close();
});

test('keys typed before F2 and not yet read go with the old game; those after it are the new one\'s', async () => {
    const { page, errors } = await h.openGame(shared.browser, shared.server, '?log');
    await h.type(page, h.scriptTokens('enter'));  // a2 chosen: its tone sounds
    const busy = page.evaluate(() => {
        const until = performance.now() + 500;
        while (performance.now() < until) { /* busy */ }
    });
    const typed = ['ArrowUp', 'ArrowUp', 'Enter', 'F2', 'ArrowRight'].map((key) => page.keyboard.press(key));
    await busy;
    await Promise.all(typed);
    await h.settle(page, 30000);
    const log = await h.pageLog(page);
    const cut = log.indexOf('newgame');
    assert.ok(cut > 0, 'a newgame line');
    h.assertSameLog(log.slice(0, cut), h.runnerResult(['enter']).lines);
    h.assertSameLog(log.slice(cut + 1), h.runnerResult(['right']).lines);
    assert.deepEqual(errors, []);
    await page.close();
});

for (const from of ['ended', 'ready']) {
    test(`F2 when the page is ${from} starts a game from start-up`, async () => {
        const page = await shared.browser.newPage();
        const errors = h.watch(page);
        await page.goto(`${shared.server.url}?log&fast`);
        await h.waitForState(page, 'ready');
        if (from === 'ended') {
            await page.keyboard.press('Space');
            await h.waitForState(page, 'waiting');
            await h.type(page, ['esc']);
            await h.waitForState(page, 'ended');
        }
        await page.keyboard.press('F2');
        await h.waitForState(page, 'waiting');
        h.assertSameLog(await h.pageLog(page), h.runnerResult([]).lines);
        assert.deepEqual(errors, []);
        await page.close();
    });
}

test('a king taken is told under the screen until F2; the title keeps the sound\'s state', async () => {
    const { page, errors } = await h.openGame(shared.browser, shared.server);
    assert.equal(await noticeLine(page), '');
    const lineBox = await page.locator('#line').boundingBox();
    await click(page, KingLosing.filter((t) => t !== 'click'));
    assert.equal(await noticeLine(page), `Torvel${Dash}your king has been taken (F2: new game)`);
    assert.deepEqual(await page.locator('#line').boundingBox(), lineBox, 'the line keeps its place and size');
    h.assertSameLog(h.withoutClicks(await h.pageLog(page)), h.withoutClicks(h.runnerResult(KingLosing).lines));
    await page.keyboard.press('Control+m');
    assert.equal(await page.title(), 'Torvel (sound off)');
    assert.equal(await noticeLine(page), `Torvel${Dash}your king has been taken (F2: new game)`);
    await page.keyboard.press('F2');
    await h.settle(page);
    assert.equal(await noticeLine(page), '');
    assert.equal(await page.title(), 'Torvel (sound off)');
    assert.deepEqual(errors, []);
    await page.close();
});

const Refusals = [
    { tokens: 'enter enter', text: 'Cant Take your Own' },
    { tokens: 'enter up up up enter', text: 'Illegal Move' },
];

for (const refusal of Refusals) {
    test(`a refusal stays under the screen for about 3 s: ${refusal.text}`, async () => {
        const { page, errors } = await h.openGame(shared.browser, shared.server, '?log');
        await h.type(page, h.scriptTokens(refusal.tokens));
        await h.settle(page);
        const shownAt = Date.now();
        assert.equal(await noticeLine(page), `Torvel${Dash}${refusal.text}`);
        await page.waitForFunction(() => document.getElementById('line').textContent === '', null, { timeout: 8000 });
        const shown = Date.now() - shownAt;
        assert.ok(shown >= 2000 && shown <= 4500, `shown for about ${shown} ms`);
        assert.deepEqual(errors, []);
        await page.close();
    });
}
