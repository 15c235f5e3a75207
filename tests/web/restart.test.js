// Esc ends the program as on the desktop; the page says so, and a click or
// key then starts a new game from start-up with all of its state at zero.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const h = require('./harness.js');

const shared = h.sharedSite();

const EndedNotice = 'The game has ended. Backspace: back to the game; another key or a click for a new game.';
const FirstMove = h.scriptTokens('right right right right enter up up enter');  // e2-e4

for (const how of ['key', 'click']) {
    test(`after Esc a ${how} starts a new game, from start-up`, async () => {
        const { page, errors } = await h.openGame(shared.browser, shared.server);
        await h.type(page, [...h.readScript('game1.script').slice(0, 30), 'esc']);
        await h.settle(page);
        assert.equal(await page.evaluate(() => window.torvelState), 'ended');
        assert.equal((await h.pageLog(page)).at(-1), 'exit 0');
        assert.equal(await page.locator('#notice-text').innerText(), EndedNotice);

        if (how === 'key') {
            await page.keyboard.press('Enter');  // not the new game's: it would choose a piece
        } else {
            await page.mouse.click(10, 10);
        }
        await h.waitForState(page, 'waiting');
        assert.equal(await page.locator('#notice').isVisible(), false);
        const startUp = h.runnerResult([]);
        h.assertSameLog(await h.pageLog(page), startUp.lines);
        assert.equal(h.differentPixels(await h.canvasPixels(page), startUp.pixels), 0);

        // The new game is the first move of a fresh program: move 1, the same reply.
        await h.type(page, FirstMove);
        await h.settle(page);
        const fresh = h.runnerResult(FirstMove);
        h.assertSameLog(await h.pageLog(page), fresh.lines);
        assert.equal(h.differentPixels(await h.canvasPixels(page), fresh.pixels), 0);
        assert.deepEqual(errors, []);
        await page.close();
    });
}

// Keys typed before Esc was handled belong to the game that ended: those the
// game had not read yet are dropped with it, and those still on their way
// start no new game.
const TypedAhead = [
    { name: 'typed while the game waits', tokens: ['esc', '120'], query: '?log&fast' },
    { name: 'queued while a move is played', tokens: [...FirstMove, 'esc', 'up', 'up', 'enter'], query: '?log' },
];

for (const c of TypedAhead) {
    test(`keys typed ahead of Esc die with the game: ${c.name}`, async () => {
        const { page, errors } = await h.openGame(shared.browser, shared.server, c.query);
        await h.typeAtOnce(page, c.tokens);
        await h.settle(page, 30000);
        assert.equal(await page.evaluate(() => window.torvelState), 'ended');
        h.assertSameLog(await h.pageLog(page), h.runnerResult(c.tokens.slice(0, c.tokens.indexOf('esc') + 1)).lines);
        await page.keyboard.press('x');  // typed after the end: a new game, which gets none of them
        await h.waitForState(page, 'waiting');
        h.assertSameLog(await h.pageLog(page), h.runnerResult([]).lines);
        assert.deepEqual(errors, []);
        await page.close();
    });
}
