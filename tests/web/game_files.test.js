// The whole game in the page: the moves played listed as the runner lists
// them; Esc undone by "Back to the game", the kept game dropped only at a new
// game's first move; the game saved as a file, and a file opened (the
// page's own, or the desktop's) to the same screen, a bad one refused with
// its line and nothing changed; a kept game of 20,000 keys still kept.
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { test } = require('node:test');
const h = require('./harness.js');

const shared = h.sharedSite();

const First = h.scriptTokens('right right right right enter up up enter');  // e2-e4
const Played = h.readScript('game1.script').slice(0, 40);
// The header of the desktop's files (torvel --record).
const DesktopHeader = '# Torvel: the keys of one game. torvel-headless FILE replays it;\n' +
    '# torvel --continue FILE goes on with it.\n';

function kept(page) {
    return page.evaluate((name) => localStorage.getItem(name), h.KeptName);
}

// runnerOut: what torvel-headless writes for a script (or a file's text)
// with these options.
function runnerOut(options, tokens, text = tokens.join('\n') + '\n') {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'torvel-moves-'));
    try {
        const script = path.join(folder, 'game.torvel');
        fs.writeFileSync(script, text);
        return execFileSync(process.env.TORVEL_HEADLESS, [...options, script], { stdio: ['ignore', 'pipe', 'ignore'], cwd: folder });
    } finally {
        fs.rmSync(folder, { recursive: true, force: true });
    }
}

// runnerMoves: torvel-headless --moves of a script.
function runnerMoves(tokens) {
    return runnerOut(['--moves'], tokens).toString().split('\n').filter(Boolean);
}

function movesShown(page) {
    return page.locator('#moves li').allInnerTexts();
}

test('the moves listed after a long game are the runner\'s, in standard notation, the last in view', async () => {
    const tokens = h.readScript('game1.script');
    const { page, errors } = await h.openGame(shared.browser, shared.server);
    await h.type(page, tokens);
    await h.settle(page, 60000);
    const wrote = runnerMoves(tokens);
    assert.ok(wrote.length >= 10, `${wrote.length} moves`);
    assert.deepEqual(await movesShown(page), wrote);
    // Each said in words.
    assert.equal(await page.locator('#moves li').first().getAttribute('aria-label'),
        '1. White pawn e2 to e4, Black pawn e7 to e6');
    // A list with a name, in view, scrolled to its end.
    const list = page.getByRole('list', { name: 'Moves' });
    assert.equal(await list.count(), 1);
    const last = page.locator('#moves li').last();
    assert.ok(await last.isVisible());
    const [item, box] = await Promise.all([last.boundingBox(), page.locator('#played').boundingBox()]);
    assert.ok(item.y >= box.y - 1 && item.y + item.height <= box.y + box.height + 1, 'the last move is scrolled into view');
    // A reload replays the game, and lists the same moves.
    await page.reload();
    await h.waitForState(page, 'waiting');
    assert.deepEqual(await movesShown(page), wrote);
    assert.deepEqual(errors, []);
    await page.close();
});

// After Esc the focus is on "Back to the game": Enter (or Space) presses it.
for (const how of ['Backspace', 'the button', 'Enter', 'Space']) {
    test(`Esc, then Back to the game by ${how}: the same screen, pixel for pixel, and it plays on`, async () => {
        const { page, errors } = await h.openGame(shared.browser, shared.server);
        await h.type(page, Played);
        await h.settle(page);
        const shown = await h.canvasPixels(page);
        const listed = await movesShown(page);
        await page.keyboard.press('Escape');
        await h.waitForState(page, 'ended');
        const back = page.getByRole('button', { name: 'Back to the game (Backspace)' });
        assert.ok(await back.isVisible());
        assert.ok(await page.getByRole('button', { name: 'New game (F2)' }).isVisible());
        assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Back to the game (Backspace)');
        if (how === 'the button') {
            await back.click();
        } else {
            await page.keyboard.press(how);
        }
        await h.waitForState(page, 'waiting');
        assert.equal(await page.locator('#notice').isVisible(), false);
        assert.equal(h.differentPixels(await h.canvasPixels(page), shown), 0);
        assert.deepEqual(await movesShown(page), listed);
        await h.type(page, First.slice(0, 2));
        await h.settle(page);
        assert.equal(h.differentPixels(await h.canvasPixels(page), h.runnerResult([...Played, ...First.slice(0, 2)]).pixels), 0);
        assert.deepEqual(errors, []);
        await page.close();
    });
}

test('Esc, then a new game: the old game stays kept until the new game\'s first move', async () => {
    const { page, errors } = await h.openGame(shared.browser, shared.server);
    await h.type(page, Played);
    await h.settle(page);
    const old = await kept(page);
    await page.keyboard.press('Escape');
    await h.waitForState(page, 'ended');
    await page.keyboard.press('F2');  // the new game's start, not its key
    await h.waitForState(page, 'waiting');
    assert.equal(h.differentPixels(await h.canvasPixels(page), h.runnerResult([]).pixels), 0);
    assert.deepEqual(await movesShown(page), []);
    await h.type(page, First.slice(0, 5));  // e2 chosen: no move yet
    await h.settle(page);
    assert.equal(await kept(page), old);
    await page.keyboard.press('Escape');  // the old game is still there to go back to
    await h.waitForState(page, 'ended');
    assert.ok(await page.getByRole('button', { name: 'Back to the game (Backspace)' }).isVisible());
    await page.keyboard.press('F2');
    await h.waitForState(page, 'waiting');
    await h.type(page, First);
    await h.settle(page);
    assert.deepEqual(h.scriptTokens(await kept(page)), First);
    await page.reload();
    await h.waitForState(page, 'waiting');
    assert.equal(h.differentPixels(await h.canvasPixels(page), h.runnerResult(First).pixels), 0);
    assert.deepEqual(errors, []);
    await page.close();
});

// openFile opens `text` as a file with the Open game button's picker, and
// waits for the game it starts (none when refused).
async function openFile(page, text) {
    const chooser = page.waitForEvent('filechooser');
    await page.getByRole('button', { name: 'Open game' }).click();
    await (await chooser).setFiles({ name: 'game.torvel', mimeType: 'text/plain', buffer: Buffer.from(text) });
}

async function openedGame(page, text) {
    await page.waitForFunction(([name, want]) => (localStorage.getItem(name) ?? '').endsWith(want), [h.KeptName, text]);
    await h.settle(page);
}

test('a saved game opens in a fresh browser to the same screen, and in torvel-headless', async () => {
    const { page, errors } = await h.openGame(shared.browser, shared.server);
    await h.type(page, Played);
    await h.settle(page);
    const shown = await h.canvasPixels(page);
    const download = page.waitForEvent('download');
    await page.getByRole('button', { name: 'Save game' }).click();
    const file = await download;
    assert.match(file.suggestedFilename(), /^torvel-\d{8}-\d{6}\.torvel$/);
    const text = fs.readFileSync(await file.path(), 'utf8');
    assert.equal(text, await kept(page));
    assert.deepEqual(errors, []);
    await page.close();

    // The runner replays the file to the screen the page showed.
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'torvel-file-'));
    const saved = path.join(folder, 'saved.torvel'), png = path.join(folder, 'screen.png');
    fs.writeFileSync(saved, text);
    execFileSync(process.env.TORVEL_HEADLESS, ['--png', png, saved], { stdio: 'ignore' });
    const { PNG } = require('pngjs');
    assert.equal(h.differentPixels(shown, PNG.sync.read(fs.readFileSync(png)).data), 0, 'torvel-headless FILE');
    fs.rmSync(folder, { recursive: true, force: true });

    const context = await shared.browser.newContext();
    const fresh = await context.newPage();
    const freshErrors = h.watch(fresh);
    await fresh.goto(`${shared.server.url}?log&fast`);
    await h.waitForState(fresh, 'ready');
    await openFile(fresh, text);
    await openedGame(fresh, text);
    assert.equal(h.differentPixels(await h.canvasPixels(fresh), shown), 0);
    assert.deepEqual(freshErrors, []);
    await context.close();
});

test('a desktop-recorded file, opened or dropped, goes on to the same screen', async () => {
    const tokens = [...First, 'click', 'b1', 'click', 'c3'];
    const text = DesktopHeader + tokens.join('\n').replace(/click\n/g, 'click ') + '\n';
    const expected = h.runnerResult(tokens).pixels;
    for (const how of ['opened', 'dropped']) {
        const { page, errors } = await h.openGame(shared.browser, shared.server);
        await h.type(page, ['up']);
        await h.settle(page);
        if (how === 'opened') {
            await openFile(page, text);
        } else {
            await page.evaluate((content) => {
                const data = new DataTransfer();
                data.items.add(new File([content], 'game.torvel', { type: 'text/plain' }));
                document.getElementById('stage').dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
            }, text);
        }
        await openedGame(page, text);
        assert.equal(h.differentPixels(await h.canvasPixels(page), expected), 0, how);
        assert.equal(await kept(page), `# Torvel: the keys of the game kept by the page, as a torvel-headless script.\n${text}`);
        assert.deepEqual(errors, []);
        await page.close();
    }
});

test('Save PGN saves the runner\'s PGN of the game, which opens to the screen of its moves; Copy FEN shows the position', async () => {
    const { page, errors } = await h.openGame(shared.browser, shared.server);
    await h.type(page, Played);
    await h.settle(page);
    const download = page.waitForEvent('download');
    await page.getByRole('button', { name: 'Save PGN' }).click();
    const file = await download;
    assert.match(file.suggestedFilename(), /^torvel-\d{8}-\d{6}\.pgn$/);
    const pgn = fs.readFileSync(await file.path(), 'utf8');
    const at = new Date(), today = `${at.getFullYear()}.${String(at.getMonth() + 1).padStart(2, '0')}.${String(at.getDate()).padStart(2, '0')}`;
    assert.equal(pgn.replace(`[Date "${today}"]`, '[Date "????.??.??"]'), runnerOut(['--pgn'], Played).toString());

    await page.getByRole('button', { name: 'Copy FEN' }).click();
    await page.waitForFunction(() => document.getElementById('line').textContent.includes('FEN'));
    assert.ok((await page.locator('#line').innerText()).endsWith(runnerOut(['--fen'], Played).toString().trim()));

    // Opened, it goes on as its White moves' clicks, to the runner's screen of the file.
    await openFile(page, pgn);
    await page.waitForFunction((name) => (localStorage.getItem(name) ?? '').includes('click '), h.KeptName);
    await h.settle(page);
    const { PNG } = require('pngjs');
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'torvel-pgn-'));
    runnerOut(['--png', path.join(folder, 'pgn.png')], [], pgn);
    const expected = PNG.sync.read(fs.readFileSync(path.join(folder, 'pgn.png'))).data;
    fs.rmSync(folder, { recursive: true, force: true });
    assert.equal(h.differentPixels(await h.canvasPixels(page), expected), 0);
    assert.deepEqual(await movesShown(page), runnerMoves(Played));
    assert.deepEqual(errors, []);
    await page.close();
});

// gameOneTo: the tokens of tests/data/game1.script up to the wait after
// `moves` moves (its twelfth line is refused, and goes with the thirteenth).
function gameOneTo(moves) {
    const lines = fs.readFileSync(path.join(h.Data, 'game1.script'), 'utf8').split('\n')
        .filter((line) => line !== '' && !line.startsWith('#') && line !== 'esc');
    return h.scriptTokens(lines.slice(0, moves >= 12 ? moves + 1 : moves).join('\n'));
}

test('PgUp, PgDn, Home and a move clicked show the game as it stood, End the game as it stands; no key reaches the game meanwhile', async () => {
    const { page, errors } = await h.openGame(shared.browser, shared.server);
    await h.type(page, gameOneTo(13));
    await h.settle(page);
    const now = await h.canvasPixels(page);
    const shows = async (moves, what) => {
        await page.waitForFunction((want) => document.getElementById('line').textContent.includes(want),
            `move ${moves} of 13`);
        await h.settle(page);
        assert.equal(h.differentPixels(await h.canvasPixels(page), h.runnerResult(gameOneTo(moves)).pixels), 0, what);
    };
    await page.keyboard.press('PageUp');
    await shows(12, 'PgUp');
    await page.keyboard.press('PageUp');
    await shows(11, 'PgUp twice');
    await h.type(page, ['up', 'enter']);  // not the game's while it looks back
    await page.keyboard.press('PageDown');
    await shows(12, 'PgDn');
    await page.keyboard.press('Home');
    await shows(0, 'Home');
    await page.locator('#moves li').nth(4).click();
    await shows(5, 'the fifth move clicked');
    assert.equal(await page.locator('#moves li[aria-current]').innerText(), runnerMoves(gameOneTo(13))[4]);
    await page.keyboard.press('End');
    await page.waitForFunction(() => !document.getElementById('line').textContent.includes(' of 13'));
    await h.settle(page);
    assert.equal(h.differentPixels(await h.canvasPixels(page), now), 0, 'End');
    await h.type(page, ['up']);
    await h.settle(page);
    assert.equal(h.differentPixels(await h.canvasPixels(page), h.runnerResult([...gameOneTo(13), 'up']).pixels), 0,
        'it plays on as if it had not been looked back at');
    assert.deepEqual(errors, []);
    await page.close();
});

const Corrupted = [
    { name: 'a bad token', text: `${DesktopHeader}right\nrigth\n`, why: 'line 4: bad token "rigth"' },
    { name: 'an Esc', text: 'up\nesc\n', why: 'line 2: an Esc (key code 27) ends the game there' },
    { name: 'not text', text: '\u0000\u00ff\u0001PNG', why: 'line 1: bad token' },
    { name: 'a PGN whose Black move is not the computer\'s', text: '[Event "?"]\n\n1. e4 e5 *\n',
        why: 'move 1: the computer plays e6 here, the file has e5' },
    { name: 'a PGN cut short', text: '[Event "?"]\n\n1. e4 e6 2. d4 {the', why: 'line 3: a comment is not closed' },
];

for (const c of Corrupted) {
    test(`a file that cannot be used is refused with its line, and nothing changes: ${c.name}`, async () => {
        const { page, errors } = await h.openGame(shared.browser, shared.server);
        await h.type(page, Played);
        await h.settle(page);
        const [shown, keptBefore, log] = [await h.canvasPixels(page), await kept(page), await h.pageLog(page)];
        await openFile(page, c.text);
        const line = page.locator('#line');
        const warned = page.waitForEvent('console', (message) => message.text().includes('could not be opened'));
        await page.waitForFunction(() => document.getElementById('line').textContent.includes('not a game'));
        // A short line that fits its box, the details in the console.
        assert.equal(await line.innerText(), `the file is not a game Torvel can open (${c.why.split(':')[0]}); the game goes on`);
        assert.ok((await warned).text().endsWith(`the file could not be opened: ${c.why}`) ||
            (await warned).text().includes(`the file could not be opened: ${c.why}`), (await warned).text());
        assert.ok(await page.evaluate(() => {
            const box = document.getElementById('line'), range = document.createRange();
            range.selectNodeContents(box);
            const text = range.getBoundingClientRect(), outer = box.getBoundingClientRect();
            return text.top >= outer.top && text.bottom <= outer.bottom;
        }), 'the line fits its box');
        assert.equal(await page.evaluate(() => window.torvelState), 'waiting');
        assert.equal(await kept(page), keptBefore);
        assert.deepEqual(await h.pageLog(page), log);
        assert.equal(h.differentPixels(await h.canvasPixels(page), shown), 0);
        await h.type(page, ['up']);  // the game goes on
        await h.settle(page);
        assert.equal(h.differentPixels(await h.canvasPixels(page), h.runnerResult([...Played, 'up']).pixels), 0);
        assert.deepEqual(errors, []);
        await page.close();
    });
}

test('a kept game of 20,000 keys is kept, replayed, and kept on', async () => {
    const tokens = [];
    for (let i = 0; i < 20000; ++i) tokens.push(i % 2 === 0 ? 'up' : 'down');  // 20,000 key presses
    const text = '# Torvel: the keys of the game kept by the page, as a torvel-headless script.\n' +
        tokens.join('\n') + '\n';
    assert.ok(text.length > 64 * 1024);
    const page = await shared.browser.newPage();
    const errors = h.watch(page);
    await page.goto(`${shared.server.url}?fast`);
    await h.waitForState(page, 'ready');
    await page.evaluate(([name, value]) => localStorage.setItem(name, value), [h.KeptName, text]);
    await page.reload();
    await h.waitForState(page, 'waiting');
    assert.equal(await page.locator('#line').innerText(), '');
    await h.type(page, First);
    await h.settle(page);
    const all = [...tokens, ...First];
    assert.equal(h.differentPixels(await h.canvasPixels(page), h.runnerResult(all).pixels), 0);
    assert.equal(h.scriptTokens(await kept(page)).length, all.length);
    await page.reload();
    await h.waitForState(page, 'waiting');
    assert.equal(h.differentPixels(await h.canvasPixels(page), h.runnerResult(all).pixels), 0);
    assert.deepEqual(errors, []);
    await page.close();
});
