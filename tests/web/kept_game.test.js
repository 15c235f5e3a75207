// The game kept in the browser: the page reloaded (or opened again) goes on
// with the game at once, on the same screen pixel for pixel, with the log of
// the whole game, and plays on; F2, or Esc and then a new game, starts
// afresh (Esc and a new game only at its first move); a kept game that is corrupted or not Torvel's is discarded with a
// line under the screen, and a browser whose storage refuses does not stop
// the game.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const h = require('./harness.js');

const shared = h.sharedSite();

const Dash = ' \u2014 ';
const Before = h.scriptTokens('right right right right enter up up enter right right down down down enter left up up enter');
const After = h.scriptTokens('left left left down enter up up enter');
const Header = '# Torvel: the keys of the game kept by the page, as a torvel-headless script.\n';

function kept(page) {
    return page.evaluate((name) => localStorage.getItem(name), h.KeptName);
}

test('a reloaded page goes on with the game: the same screen, then it plays on', async () => {
    const { page, errors } = await h.openGame(shared.browser, shared.server);
    await h.type(page, Before);
    await h.settle(page);
    const shown = await h.canvasPixels(page);
    assert.ok((await kept(page)).startsWith(Header));

    await page.reload();
    await h.waitForState(page, 'waiting');  // at once: no key starts it
    assert.equal(await page.locator('#notice').isVisible(), false);
    assert.equal(h.differentPixels(await h.canvasPixels(page), shown), 0, 'the screen before the reload');
    const before = h.runnerResult(Before);
    h.assertSameLog(await h.pageLog(page), before.lines);

    await h.type(page, After);
    await h.settle(page);
    const whole = h.runnerResult([...Before, ...After]);
    h.assertSameLog(await h.pageLog(page), whole.lines);
    assert.equal(h.differentPixels(await h.canvasPixels(page), whole.pixels), 0);
    assert.deepEqual(errors, []);
    await page.close();
});

// Each way of ending a game, and what a reload then goes on with: the game,
// the new game that replaced it, or none.
const NewFirstMove = ['Enter', 'ArrowUp', 'ArrowUp', 'Enter'];  // a2-a4
const Endings = [
    { name: 'F2', keys: ['F2'], goesOn: null },
    { name: 'Esc alone (the game can go on)', keys: ['Escape'], goesOn: Before },
    { name: 'Esc, then a new game not yet played', keys: ['Escape', 'Space', 'ArrowUp'], goesOn: Before },
    { name: 'Esc, then a new game\'s first move', keys: ['Escape', 'Space', ...NewFirstMove],
        goesOn: h.scriptTokens('enter up up enter') },
];

for (const ending of Endings) {
    test(`after ${ending.name}, a reload ${ending.goesOn ? 'goes on with a game' : 'starts afresh'}`, async () => {
        const { page, errors } = await h.openGame(shared.browser, shared.server);
        await h.type(page, Before);
        await h.settle(page);
        for (const key of ending.keys) {
            await page.keyboard.press(key);
            await h.settle(page);
        }
        await page.reload();
        if (ending.goesOn) {
            await h.waitForState(page, 'waiting');
            h.assertSameLog(await h.pageLog(page), h.runnerResult(ending.goesOn).lines);
        } else {
            await h.waitForState(page, 'ready');
            assert.equal(await kept(page), null);
            assert.equal(await page.locator('#notice').innerText(), 'Click or press a key to play');
        }
        assert.deepEqual(errors, []);
        await page.close();
    });
}

// Kept games that cannot be used, and what the line under the screen says.
const Corrupted = [
    { name: 'another program\'s', text: '42\n', why: 'it is not a game kept by Torvel' },
    { name: 'a bad token', text: `${Header}right\nenter\nrigth\n`, why: 'line 4: bad token "rigth"' },
    { name: 'markup', text: `${Header}<img src=x onerror=alert(1)>\n`, why: 'line 2: bad token "<img"' },
    { name: 'an Esc', text: `${Header}up\nesc\n`, why: 'line 3: an Esc (key code 27) ends the game there' },
    { name: 'too long', text: Header + '\n'.repeat(1100000), why: 'bytes long, more than the 131072 a kept game may be' },
    { name: 'too long, and not text', text: '\u{1F600}'.repeat(300000), why: '1200000 bytes long' },
];

for (const c of Corrupted) {
    test(`a kept game that cannot be used is discarded with a line: ${c.name}`, async () => {
        const page = await shared.browser.newPage();
        const errors = h.watch(page);
        page.on('dialog', (dialog) => { errors.push(`a dialog: ${dialog.message()}`); dialog.dismiss(); });
        await page.goto(`${shared.server.url}?log&fast`);
        await h.waitForState(page, 'ready');
        await page.evaluate(([name, text]) => localStorage.setItem(name, text), [h.KeptName, c.text]);
        await page.reload();
        await h.waitForState(page, 'waiting');
        const line = await page.locator('#line').innerText();
        const start = `Torvel${Dash}the game kept in this browser could not be used, and a new game starts: `;
        assert.ok(line.startsWith(start) && line.includes(c.why), line);
        assert.equal(await kept(page), null);
        const startUp = h.runnerResult([]);
        h.assertSameLog(await h.pageLog(page), startUp.lines);
        assert.equal(h.differentPixels(await h.canvasPixels(page), startUp.pixels), 0);
        await h.type(page, h.scriptTokens('enter up up enter'));  // and it plays
        await h.settle(page);
        h.assertSameLog(await h.pageLog(page), h.runnerResult(h.scriptTokens('enter up up enter')).lines);
        assert.deepEqual(errors, []);
        await page.close();
    });
}

// Browsers whose storage will not keep the game.
const Refusing = [
    {
        name: 'a full quota',
        init: () => {
            Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); };
        },
        told: 'the browser\'s storage is full',
    },
    {
        name: 'no storage at all',
        init: () => {
            Object.defineProperty(window, 'localStorage', {
                get: () => { throw new DOMException('denied', 'SecurityError'); },
            });
        },
        told: 'the browser refused to keep this game',
    },
];

for (const r of Refusing) {
    test(`storage that refuses does not stop the game: ${r.name}`, async () => {
        const { page, errors } = await h.openGame(shared.browser, shared.server, '?log&fast', { init: r.init });
        await h.type(page, Before);
        await h.settle(page);
        h.assertSameLog(await h.pageLog(page), h.runnerResult(Before).lines);
        assert.equal(await page.locator('#line').innerText(), `Torvel${Dash}${r.told}: ` +
            'it goes on, but a reload of the page starts a new one; Save game keeps it as a file');
        assert.deepEqual(errors, []);
        await page.close();
    });
}
