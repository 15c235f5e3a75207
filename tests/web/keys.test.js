// The page's keys: the game's keys as in the window, queued in order while
// the program works, the page's own keys (fullscreen, sound) kept from the
// game, and the browser's keys left to the browser.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const d = require('./driver.js');
const h = require('./harness.js');

const shared = d.sharedSite();

// Records, for every key press, the state the page was in when it came.
function recordKeyStates() {
    window.keyStates = [];
    window.addEventListener('keydown', () => window.keyStates.push(window.torvelState), true);
}

test('game1 typed in one burst while the program works arrives in order, its waits waited out', async () => {
    const tokens = h.readScript('game1.script');
    const expected = fs.readFileSync(path.join(h.Data, 'game1.log'), 'utf8').trimEnd().split('\n');
    const page = await d.openGame(shared, '?log', { init: recordKeyStates });
    const start = Date.now();
    await d.typeAtOnce(page, tokens);
    await d.settle(page, 60000);
    const elapsed = Date.now() - start;
    h.assertSameLog(await d.pageLog(page), expected);
    // All keys but those before the first Enter's tone came while the
    // program was busy with the ones before them, and were queued.
    const states = await page.evaluate(() => window.keyStates);
    const busy = states.filter((s) => s === 'running').length;
    assert.ok(busy >= states.length * 0.9, `${busy} of ${states.length} keys came while the program worked`);
    const waited = expected.filter((l) => l.startsWith('delay ')).reduce((sum, l) => sum + Number(l.slice(6)), 0);
    assert.ok(elapsed >= waited, `the game took ${elapsed} ms, its waits ${waited} ms`);
    await d.assertClean(page);
    await page.close();
});

// Each press: the browser's key, whether the page keeps it from the browser,
// and the script tokens the game gets from it ('' for none).
const Presses = [
    { key: 'ArrowDown', prevented: true, tokens: 'down' },
    { key: 'ArrowRight', prevented: true, tokens: 'right' },
    { key: 'H', prevented: true, tokens: '72' },  // capital H moves the cursor up
    { key: 'h', prevented: true, tokens: '104' },  // and a small h does nothing
    { key: 'Space', prevented: true, tokens: '32' },
    { key: 'PageDown', prevented: true, tokens: '0 81' },
    { key: 'Tab', prevented: false, tokens: '' },  // to the first button,
    { key: 'Shift+Tab', prevented: false, tokens: '' },  // and back to the screen
    { key: 'F9', prevented: false, tokens: '' },
    { key: 'Control+l', prevented: false, tokens: '' },
    { key: 'F11', prevented: true, tokens: '' },  // fullscreen on
    { key: 'F11', prevented: true, tokens: '' },  // and off
    { key: 'Alt+Enter', prevented: true, tokens: '' },
    { key: 'Alt+Enter', prevented: true, tokens: '' },
    { key: 'Control+m', prevented: true, tokens: '' },  // sound off
    { key: 'Control+m', prevented: true, tokens: '' },  // and on
    { key: 'Enter', prevented: true, tokens: 'enter' },
];

// Presses the keys of Presses, and gives for each the title it then shows.
async function pressAll(page) {
    await page.evaluate(() => {
        window.prevented = [];
        window.addEventListener('keydown', (event) => {
            if (!['Shift', 'Control', 'Alt', 'Meta'].includes(event.key)) window.prevented.push(event.defaultPrevented);
        });
    });
    const shown = [];
    for (const press of Presses) {
        await page.key(press.key);
        shown.push(await page.title());
    }
    await d.settle(page);
    return shown;
}

test('keys reach the game as in the window; the page\'s and the browser\'s keys do not', async () => {
    const tokens = h.scriptTokens(Presses.map((p) => p.tokens).join(' '));
    const expected = h.runnerResult(tokens);
    const page = await d.openGame(shared);
    const titles = await pressAll(page);
    h.assertSameLog(await d.pageLog(page), expected.lines);
    assert.equal(h.differentPixels(await d.canvasPixels(page), expected.pixels), 0);
    assert.deepEqual(await page.evaluate(() => window.prevented), Presses.map((p) => p.prevented));
    assert.deepEqual(titles.slice(13, 17), ['Torvel', 'Torvel (sound off)', 'Torvel', 'Torvel']);
    await d.assertClean(page);
    await page.close();
});

// Fullscreen comes and goes when the browser has done it: each switch is
// waited for.
test('F11 and Alt+Enter switch the screen to fullscreen and back', async () => {
    const page = await d.openGame(shared);
    for (const [key, shown] of [['F11', 'stage'], ['F11', null], ['Alt+Enter', 'stage'], ['Alt+Enter', null]]) {
        await page.key(key);
        await page.waitForFunction((id) => (document.fullscreenElement?.id ?? null) === id, shown, { timeout: 5000 });
    }
    h.assertSameLog(await d.pageLog(page), h.runnerResult([]).lines);
    await d.assertClean(page);
    await page.close();
});

test('a key held down repeats, as in the window', { skip: d.cannot('keyRepeat') }, async () => {
    const page = await d.openGame(shared);
    for (let i = 0; i < 3; ++i) await page.keyDown('ArrowUp');  // the 2nd and 3rd repeat
    await page.keyUp('ArrowUp');
    await d.settle(page);
    const keys = (await d.pageLog(page)).filter((l) => l.startsWith('key '));
    assert.deepEqual(keys, ['key 0', 'key 72', 'key 0', 'key 72', 'key 0', 'key 72']);
    await d.assertClean(page);
    await page.close();
});
