// Take back in the page: Backspace, Ctrl+Z and the button take back the
// player's last move and the computer's answer. The screen is then the one
// the game had when it last waited after the move before (the native
// runner's for the script cut there), the moves listed lose the last pair,
// and the kept game holds the shortened game across a reload. Like F2 the
// request never reaches the game: it acts when the game next waits.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const h = require('./harness.js');

const shared = h.sharedSite();

const First = h.scriptTokens('right right right right enter up up enter');  // e2-e4
const Second = h.scriptTokens('left down down enter up up enter');  // d2-d4, from e4


function moveLines(page) {
    return page.locator('#moves li').allInnerTexts();
}

const Ways = [
    { name: 'Backspace', take: (page) => page.keyboard.press('Backspace') },
    { name: 'Ctrl+Z', take: (page) => page.keyboard.press('Control+z') },
    { name: 'the button', take: (page) => page.getByRole('button', { name: 'Take back' }).click() },
];

for (const way of Ways) {
    test(`${way.name} takes back the last move: the screen, the moves, the kept game`, async () => {
        const { page, errors } = await h.openGame(shared.browser, shared.server);
        await h.type(page, [...First, ...Second]);
        await h.settle(page);
        assert.equal((await moveLines(page)).length, 2);

        await way.take(page);
        const cut = h.runnerResult(First);
        await page.waitForFunction(() => document.querySelectorAll('#moves li').length === 1);
        await h.settle(page);
        assert.equal(h.differentPixels(await h.canvasPixels(page), cut.pixels), 0, 'the screen after move 1');
        assert.match((await moveLines(page))[0], /^1\. E2-E4 \S+$/);

        await page.reload();
        await h.waitForState(page, 'waiting');
        assert.equal(h.differentPixels(await h.canvasPixels(page), cut.pixels), 0, 'the kept game after a reload');

        // Again: back to start-up; and once more, with no move, nothing.
        for (let i = 0; i < 2; ++i) {
            await way.take(page);
            await h.settle(page);
            await page.waitForFunction(() => document.querySelectorAll('#moves li').length === 0);
            assert.equal(h.differentPixels(await h.canvasPixels(page), h.runnerResult([]).pixels), 0);
        }
        await h.type(page, Second);  // and it plays on
        await h.settle(page);
        assert.equal(h.differentPixels(await h.canvasPixels(page), h.runnerResult(Second).pixels), 0);
        assert.deepEqual(errors, []);
        await page.close();
    });
}

// Backspace is the page's: it reaches neither the game nor the browser.
test('Backspace never reaches the game', async () => {
    const { page, errors } = await h.openGame(shared.browser, shared.server);
    await page.evaluate(() => {
        window.taken = [];
        window.addEventListener('keydown', (event) => window.taken.push(event.defaultPrevented));
    });
    await page.keyboard.press('Backspace');
    await h.type(page, ['right']);
    await h.settle(page);
    assert.ok(!(await h.pageLog(page)).includes('key 8'), 'the game read a Backspace');
    assert.deepEqual(await page.evaluate(() => window.taken), [true, true]);
    assert.deepEqual(errors, []);
    await page.close();
});
