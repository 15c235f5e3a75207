// Esc ends the program as on the desktop; the page says so, with the focus
// on "Back to the game" and "New game" next in the Tab order; F2, that
// button or a click then starts a new game from start-up with all of its
// state at zero.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const d = require('./driver.js');
const h = require('./harness.js');

const shared = d.sharedSite();

const EndedNotice = 'The game has ended.';
const FirstMove = h.scriptTokens('right right right right enter up up enter');  // e2-e4

for (const how of ['F2', 'Tab and Enter', 'click']) {
    test(`after Esc, ${how} starts a new game, from start-up`, async () => {
        const page = await d.openGame(shared);
        await d.type(page, [...h.readScript('game1.script').slice(0, 30), 'esc']);
        await d.settle(page);
        assert.equal(await page.evaluate(() => window.torvelState), 'ended');
        assert.equal((await d.pageLog(page)).at(-1), 'exit 0');
        assert.equal(await page.text('#notice-text'), EndedNotice);

        if (how === 'F2') {
            await page.key('F2');
        } else if (how === 'click') {
            await page.click(10, 10);
        } else {
            await page.key('Tab');  // from Back to the game to New game
            assert.equal(await page.evaluate(() => document.activeElement.textContent), 'New game (F2)');
            await page.key('Enter');  // not the new game's: it would choose a piece
        }
        await d.waitForState(page, 'waiting');
        assert.equal(await page.visible('#notice'), false);
        const startUp = h.runnerResult([]);
        h.assertSameLog(await d.pageLog(page), startUp.lines);
        assert.equal(h.differentPixels(await d.canvasPixels(page), startUp.pixels), 0);

        // The new game is the first move of a fresh program: move 1, the same reply.
        await d.type(page, FirstMove);
        await d.settle(page);
        const fresh = h.runnerResult(FirstMove);
        h.assertSameLog(await d.pageLog(page), fresh.lines);
        assert.equal(h.differentPixels(await d.canvasPixels(page), fresh.pixels), 0);
        await d.assertClean(page);
        await page.close();
    });
}

// Keys typed before Esc was handled belong to the game that ended: those the
// game had not read yet are dropped with it, and those still on their way
// start no new game.
const TypedAhead = [
    // The x comes after Esc was handled, but was typed before it.
    { name: 'typed while the game waits', tokens: ['esc', '120'], query: '?log&fast', skip: d.cannot('typedAhead') },
    { name: 'queued while a move is played', tokens: [...FirstMove, 'esc', 'up', 'up', 'enter'], query: '?log' },
];

for (const c of TypedAhead) {
    test(`keys typed ahead of Esc die with the game: ${c.name}`, { skip: c.skip }, async () => {
        const page = await d.openGame(shared, c.query);
        await d.typeAtOnce(page, c.tokens);
        await d.settle(page, 30000);
        assert.equal(await page.evaluate(() => window.torvelState), 'ended');
        h.assertSameLog(await d.pageLog(page), h.runnerResult(c.tokens.slice(0, c.tokens.indexOf('esc') + 1)).lines);
        await page.key('F2');  // typed after the end: a new game, which gets none of them
        await d.waitForState(page, 'waiting');
        h.assertSameLog(await d.pageLog(page), h.runnerResult([]).lines);
        await d.assertClean(page);
        await page.close();
    });
}
