// F2 in the page: a new game, as in the window: the log goes on with a
// "newgame" line and then exactly the log of a fresh game, the screen a fresh
// game's; F2 reaches neither the game nor the browser, and what was typed
// before it and not yet read goes with the old game. The notices under the
// screen: a king taken until a new game, a refusal for about 3 s.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const d = require('./driver.js');
const h = require('./harness.js');

const shared = d.sharedSite();

const FirstMove = h.scriptTokens('right right right right enter up up enter');  // e2-e4

// e2-e4, Ke1-e2, Ke2-e3: Black's queen takes the king on e3.
const KingLosing = h.scriptTokens('click e2 click e4 click e1 click e2 click e2 click e3');

function noticeLine(page) {
    return page.text('#line');
}

async function click(page, squares) {
    for (const square of squares) {
        const centre = h.squareCentre(square);
        const point = await page.pointAt(centre.x, centre.y);
        await page.click(point.x, point.y);
        await d.settle(page);
    }
}

test('F2 starts a new game from start-up; the log goes on with "newgame", then a fresh game\'s', async () => {
    const page = await d.openGame(shared);
    await page.evaluate(() => {  // after the page's own listener
        window.f2 = [];
        window.addEventListener('keydown', (event) => {
            if (event.key === 'F2') window.f2.push(event.defaultPrevented);
        });
    });
    await d.type(page, FirstMove);
    await d.settle(page);
    const before = await d.pageLog(page);
    await page.key('F2');
    await d.settle(page);
    const startUp = h.runnerResult([]);
    h.assertSameLog(await d.pageLog(page), [...before, 'newgame', ...startUp.lines]);
    assert.equal(h.differentPixels(await d.canvasPixels(page), startUp.pixels), 0);
    assert.deepEqual(await page.evaluate(() => window.f2), [true], 'F2 is kept from the browser');

    // The new game is a fresh program's: move 1, the same answer.
    await d.type(page, FirstMove);
    await d.settle(page);
    const fresh = h.runnerResult(FirstMove);
    h.assertSameLog(await d.pageLog(page), [...before, 'newgame', ...fresh.lines]);
    assert.equal(h.differentPixels(await d.canvasPixels(page), fresh.pixels), 0);
    await d.assertClean(page);
    await page.close();
});

test('keys typed before F2 and not yet read go with the old game; those after it are the new one\'s',
    { skip: d.cannot('typedAhead') }, async () => {
    const page = await d.openGame(shared, '?log');
    await d.type(page, h.scriptTokens('enter'));  // a2 chosen: its tone sounds
    await page.burst(['ArrowUp', 'ArrowUp', 'Enter', 'F2', 'ArrowRight'], d.busy);
    await d.settle(page, 30000);
    const log = await d.pageLog(page);
    const cut = log.indexOf('newgame');
    assert.ok(cut > 0, 'a newgame line');
    h.assertSameLog(log.slice(0, cut), h.runnerResult(['enter']).lines);
    h.assertSameLog(log.slice(cut + 1), h.runnerResult(['right']).lines);
    await d.assertClean(page);
    await page.close();
});

for (const from of ['ended', 'ready']) {
    test(`F2 when the page is ${from} starts a game from start-up`, async () => {
        const page = await d.open(shared, '?log&fast');
        if (from === 'ended') {
            await page.key('Space');
            await d.waitForState(page, 'waiting');
            await d.type(page, ['esc']);
            await d.waitForState(page, 'ended');
        }
        await page.key('F2');
        await d.waitForState(page, 'waiting');
        h.assertSameLog(await d.pageLog(page), h.runnerResult([]).lines);
        await d.assertClean(page);
        await page.close();
    });
}

test('a king taken is told under the screen until F2; the title keeps the sound\'s state', async () => {
    const page = await d.openGame(shared);
    assert.equal(await noticeLine(page), '');
    const lineBox = await page.box('#line');
    await click(page, KingLosing.filter((t) => t !== 'click'));
    assert.equal(await noticeLine(page), `your king has been taken (F2: new game)`);
    assert.deepEqual(await page.box('#line'), lineBox, 'the line keeps its place and size');
    h.assertSameLog(h.withoutClicks(await d.pageLog(page)), h.withoutClicks(h.runnerResult(KingLosing).lines));
    await page.key('Control+m');
    assert.equal(await page.title(), 'Torvel (sound off)');
    assert.equal(await noticeLine(page), `your king has been taken (F2: new game)`);
    await page.key('F2');
    await d.settle(page);
    assert.equal(await noticeLine(page), '');
    assert.equal(await page.title(), 'Torvel (sound off)');
    await d.assertClean(page);
    await page.close();
});

const Refusals = [
    { tokens: 'enter enter', text: 'Cant Take your Own' },
    { tokens: 'enter up up up enter', text: 'Illegal Move' },
];

for (const refusal of Refusals) {
    test(`a refusal stays under the screen for about 3 s: ${refusal.text}`, async () => {
        const page = await d.openGame(shared, '?log');
        await d.type(page, h.scriptTokens(refusal.tokens));
        await d.settle(page);
        const shownAt = Date.now();
        assert.equal(await noticeLine(page), `${refusal.text}`);
        await page.waitForFunction(() => document.getElementById('line').textContent === '', null, { timeout: 8000 });
        const shown = Date.now() - shownAt;
        assert.ok(shown >= 2000 && shown <= 4500, `shown for about ${shown} ms`);
        await d.assertClean(page);
        await page.close();
    });
}
