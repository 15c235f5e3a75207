// The game kept in the browser: the page reloaded (or opened again) goes on
// with the game at once, on the same screen pixel for pixel, with the log of
// the whole game, and plays on; F2, or Esc and then a new game, starts
// afresh, the game before kept until the new game's first move; a kept game that is corrupted or not Torvel's is
// discarded with a line under the screen (and its reason in the console), and a browser whose storage refuses does not stop
// the game.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const d = require('./driver.js');
const h = require('./harness.js');

const shared = d.sharedSite();

const Before = h.scriptTokens('right right right right enter up up enter right right down down down enter left up up enter');
const After = h.scriptTokens('left left left down enter up up enter');
const Header = '# Torvel: the keys of the game kept by the page, as a torvel-headless script.\n';

function kept(page) {
    return page.evaluate((name) => localStorage.getItem(name), h.KeptName);
}

test('a reloaded page goes on with the game: the same screen, then it plays on', async () => {
    const page = await d.openGame(shared);
    await d.type(page, Before);
    await d.settle(page);
    const shown = await d.canvasPixels(page);
    assert.ok((await kept(page)).startsWith(Header));

    await page.reload();
    await d.waitForState(page, 'waiting');  // at once: no key starts it
    assert.equal(await page.visible('#notice'), false);
    assert.equal(h.differentPixels(await d.canvasPixels(page), shown), 0, 'the screen before the reload');
    const before = h.runnerResult(Before);
    h.assertSameLog(await d.pageLog(page), before.lines);

    await d.type(page, After);
    await d.settle(page);
    const whole = h.runnerResult([...Before, ...After]);
    h.assertSameLog(await d.pageLog(page), whole.lines);
    assert.equal(h.differentPixels(await d.canvasPixels(page), whole.pixels), 0);
    await d.assertClean(page);
    await page.close();
});

// Each way of ending a game, and what a reload then goes on with: the game,
// or the new game that replaced it.
const NewFirstMove = ['Enter', 'ArrowUp', 'ArrowUp', 'Enter'];  // a2-a4
const Endings = [
    { name: 'F2 (the game stays until the new game\'s first move)', keys: ['F2'], goesOn: Before },
    { name: 'F2, then the new game\'s first move', keys: ['F2', ...NewFirstMove], goesOn: h.scriptTokens('enter up up enter') },
    { name: 'Esc alone (the game can go on)', keys: ['Escape'], goesOn: Before },
    { name: 'Esc, then a new game not yet played', keys: ['Escape', 'F2', 'ArrowUp'], goesOn: Before },
    { name: 'Esc, then a new game\'s first move', keys: ['Escape', 'F2', ...NewFirstMove],
        goesOn: h.scriptTokens('enter up up enter') },
];

for (const ending of Endings) {
    test(`after ${ending.name}, a reload goes on with the game kept`, async () => {
        const page = await d.openGame(shared);
        await d.type(page, Before);
        await d.settle(page);
        for (const key of ending.keys) {
            await page.key(key);
            await d.settle(page);
        }
        await page.reload();
        await d.waitForState(page, 'waiting');
        h.assertSameLog(await d.pageLog(page), h.runnerResult(ending.goesOn).lines);
        await d.assertClean(page);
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
        const page = await d.open(shared, '?log&fast');  // a dialog is one of its errors
        await page.evaluate(([name, text]) => localStorage.setItem(name, text), [h.KeptName, c.text]);
        await page.reload();
        await d.waitForState(page, 'waiting');
        // The player reads a player's words; why, in the recording's terms, goes to the
        // console (held by the page session's own test).
        assert.equal(await page.text('#line'),
            `the game kept in this browser could not be read back, so a new game starts`);
        assert.equal(await kept(page), null);
        const startUp = h.runnerResult([]);
        h.assertSameLog(await d.pageLog(page), startUp.lines);
        assert.equal(h.differentPixels(await d.canvasPixels(page), startUp.pixels), 0);
        await d.type(page, h.scriptTokens('enter up up enter'));  // and it plays
        await d.settle(page);
        h.assertSameLog(await d.pageLog(page), h.runnerResult(h.scriptTokens('enter up up enter')).lines);
        await d.assertClean(page);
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
        const page = await d.openGame(shared, '?log&fast', { init: r.init });
        await d.type(page, Before);
        await d.settle(page);
        h.assertSameLog(await d.pageLog(page), h.runnerResult(Before).lines);
        assert.equal(await page.text('#line'), `${r.told}: ` +
            'it goes on, but a reload of the page starts a new one; Save game keeps it as a file');
        await d.assertClean(page);
        await page.close();
    });
}
