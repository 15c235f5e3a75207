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
    assert.deepEqual(titles.slice(12, 16), ['Torvel', 'Torvel (sound off)', 'Torvel', 'Torvel']);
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

// The buttons Tab reaches from the screen, in order, and the shown buttons
// as they stand on the screen, row by row, left to right.
async function tabbed(page) {
    const reached = [];
    for (let i = 0; i < 20; ++i) {
        await page.key('Tab');
        // Past the last button the focus leaves the page, or comes back to
        // the screen; a box that scrolls may be a stop of its own.
        const at = await page.evaluate(() => [document.activeElement.tagName, document.activeElement.textContent]);
        if (at[0] === 'BUTTON') {
            reached.push(at[1]);
        } else if (at[0] === 'BODY' || at[0] === 'CANVAS' || at[0] === 'HTML') {
            break;
        }
    }
    // Where each stands in the layout, not where a box Tab scrolled shows
    // it: a header that sticks over a scrolled list would be read out of place.
    await page.evaluate(() => {
        for (const box of document.querySelectorAll('*')) box.scrollTop = 0;
    });
    const onScreen = await page.evaluate(() => [...document.querySelectorAll('button')]
        .filter((b) => b.getClientRects().length > 0 && !b.closest('[hidden]'))
        .map((b) => ({ name: b.textContent, box: b.getBoundingClientRect() }))
        // A row by the middle of its buttons, which may differ in height.
        .sort((a, b) => Math.round(a.box.top + a.box.height / 2) - Math.round(b.box.top + b.box.height / 2) ||
            a.box.left - b.box.left)
        .map((b) => b.name));
    return { reached, onScreen };
}

// focusButton moves the focus with Tab from the screen to the button `name`.
async function focusButton(page, name) {
    await page.evaluate(() => document.getElementById('screen').focus());
    for (let i = 0; i < 20; ++i) {
        await page.key('Tab');
        if (await page.evaluate((want) => document.activeElement.textContent === want, name)) return;
    }
    assert.fail(`Tab never reached "${name}"`);
}

const pressed = (page, name) => page.evaluate((want) => [...document.querySelectorAll('button')]
    .find((b) => b.textContent === want).getAttribute('aria-pressed'), name);

// Enter and Space on a focused button press it, and never reach the game:
// its log reads only the keys typed on the screen.
// On a phone upright the moves' box, with the files' buttons, stands above
// the row of buttons; on its side, between the panel and their column.
const Layouts = [
    { name: 'a laptop', viewport: { width: 1366, height: 657 }, ratio: 1 },
    { name: 'a phone upright', viewport: { width: 390, height: 844 }, ratio: 3, touch: true },
    { name: 'a phone on its side', viewport: { width: 844, height: 390 }, ratio: 3, touch: true },
];

for (const layout of Layouts) {
    const narrow = layout.viewport.width < 447 && d.cannot('narrow');
    test(`${layout.name}: Tab goes through the buttons as they stand on the screen`, { skip: narrow }, async () => {
        const page = await d.openGame(shared, '?log&fast', { ...layout, touch: layout.touch && !d.cannot('touch') });
        const { reached, onScreen } = await tabbed(page);
        assert.deepEqual(reached, onScreen);
        await d.assertClean(page);
        await page.close();
    });
}

test('Enter and Space press the focused button, and the game reads neither',
    async () => {
        const page = await d.openGame(shared);
        const { reached } = await tabbed(page);
        assert.ok(reached.includes('Save game (Ctrl+S)') && reached.includes('Sound'), reached.join(', '));
        const move = h.scriptTokens('right right right right enter up up enter');
        await d.type(page, move);
        await d.settle(page);

        const presses = [
            ['Sound', 'Enter', async () => assert.equal(await pressed(page, 'Sound'), 'false')],
            ['Sound', 'Space', async () => assert.equal(await pressed(page, 'Sound'), 'true')],
            ['Whole pixels', 'Space', async () => assert.equal(await pressed(page, 'Whole pixels'), 'true')],
            ['Whole pixels', 'Enter', async () => assert.equal(await pressed(page, 'Whole pixels'), 'false')],
            ['Take back', 'Enter', async () => {
                await page.waitForFunction(() => window.torvelLog.includes('takeback'));
            }],
            ['New game', 'Space', async () => {
                await page.waitForFunction(() => window.torvelLog.includes('newgame'));
            }],
            ['End game', 'Enter', async () => {
                await d.waitForState(page, 'ended');
                // No game to go back to: the focus is on the notice's New game.
                assert.equal(await page.evaluate(() => document.activeElement.textContent), 'New game (F2)');
            }],
        ];
        for (const [name, key, check] of presses) {
            await focusButton(page, name);
            await page.key(key);
            await d.settle(page);
            await check();
            // The focus stays on the button pressed from the keyboard, but for the end.
            if (name !== 'End game') {
                assert.equal(await page.evaluate(() => document.activeElement.textContent), name);
            }
        }
        // The keys typed on the screen, and the Esc of End game.
        const keys = (lines) => lines.filter((line) => line.startsWith('key '));
        assert.deepEqual(keys(await d.pageLog(page)), [...keys(h.runnerResult(move).lines), 'key 27']);
        await d.assertClean(page);
        await page.close();
    });

test('Ctrl+S saves the game as a file and Ctrl+O asks for one, from the screen or a button',
    { skip: d.Engine !== 'chromium' && 'the download and the file chooser are watched through Playwright' }, async () => {
        const page = await d.openGame(shared);
        const move = h.scriptTokens('right right right right enter up up enter');
        await d.type(page, move);
        await d.settle(page);
        const download = page.page.waitForEvent('download');
        await page.key('Control+s');
        const file = await download;
        assert.match(file.suggestedFilename(), /^torvel-\d{8}-\d{6}\.torvel$/);
        await focusButton(page, 'Sound');
        const chooser = page.page.waitForEvent('filechooser');
        await page.key('Control+o');
        await chooser;
        assert.equal(await pressed(page, 'Sound'), 'true', 'the key is the page\'s, not the focused button\'s');
        const keys = (lines) => lines.filter((line) => line.startsWith('key '));
        assert.deepEqual(keys(await d.pageLog(page)), keys(h.runnerResult(move).lines));
        await d.assertClean(page);
        await page.close();
    });
