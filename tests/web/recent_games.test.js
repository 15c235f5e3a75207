// Recent games in the page: a new game (F2, its button, a new game after Esc)
// never destroys the game in progress. It stays until the new game's first
// move, a Take back before that move returning to it, and then goes to the
// recent games, which the Recent games list goes on with, on the same screen
// pixel for pixel, across a reload too; a game file that holds no move, or
// cannot be used, changes nothing and says so.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const d = require('./driver.js');
const h = require('./harness.js');

const shared = d.sharedSite();

// e2-e4 and d2-d4: two moves, each answered.
const Before = h.scriptTokens('right right right right enter up up enter left down down enter up up enter');
const After = h.scriptTokens('left left left down enter up up enter');
const NewFirstMove = h.scriptTokens('enter up up enter');  // a2-a4

// pressButton presses the button of that accessible name in its middle: a
// tap on a touch screen, else a click.
async function pressButton(page, name, touch = false) {
    const box = await page.button(name);
    const [x, y] = [Math.floor(box.x + box.width / 2), Math.floor(box.y + box.height / 2)];
    await (touch ? page.tap(x, y) : page.click(x, y));
}

const listOpen = (page) => page.evaluate(() => document.getElementById('recent').open);

// openList opens Recent games, and gives what it lists: each game's words
// and its Continue and Delete buttons' names.
async function openList(page, touch = false) {
    await pressButton(page, 'Recent games', touch);
    await page.waitForFunction(() => document.getElementById('recent').open);
    return page.evaluate(() => [...document.querySelectorAll('#recent li')].map((item) => ({
        text: item.querySelector('span').textContent,
        goOn: item.querySelector('[data-recent=continue]').getAttribute('aria-label'),
        forget: item.querySelector('[data-recent=delete]').getAttribute('aria-label'),
    })));
}

// goOnWith presses a listed game's Continue, and waits for the game it goes
// on with: a fresh program's log of all of `tokens`.
async function goOnWith(page, game, tokens) {
    await pressButton(page, game.goOn);
    await waitForGame(page, tokens);
}

// waitForGame waits until the page shows a fresh program that has replayed
// `tokens` and waits for the player.
async function waitForGame(page, tokens) {
    const lines = h.runnerResult(tokens).lines.length;
    await page.waitForFunction((n) => window.torvelState === 'waiting' && window.torvelLog.length === n, lines);
}

// newGameShown waits for a new game at start-up, waiting for its first key.
function newGameShown(page) {
    return page.waitForFunction(() => window.torvelState === 'waiting' &&
        document.getElementById('moves').children.length === 0);
}

async function played(page, tokens) {
    await d.type(page, tokens);
    await d.settle(page);
}

// gameBefore opens a game and plays Before in it: the page, and its screen.
async function gameBefore() {
    const page = await d.openGame(shared);
    await played(page, Before);
    return { page, shown: await d.canvasPixels(page) };
}

async function closed(page) {
    await d.assertClean(page);
    await page.close();
}

const Ways = [
    { name: 'the New game button', begin: (page) => pressButton(page, 'New game') },
    { name: 'F2', begin: (page) => page.key('F2') },
    { name: 'Esc, then the notice\'s New game', begin: async (page) => {
        await page.key('Escape');
        await d.waitForState(page, 'ended');
        await page.key('Tab');  // from Back to the game
        await page.key('Enter');
    } },
];

for (const way of Ways) {
    test(`${way.name}, then Recent games: the game before, pixel for pixel, and it plays on`, async () => {
        const { page, shown } = await gameBefore();
        await way.begin(page);
        await newGameShown(page);
        await played(page, NewFirstMove);  // the game before goes to the recent games
        const listed = await openList(page);
        assert.equal(listed.length, 1);
        assert.match(listed[0].text, /: 2 moves, playing$/);
        assert.match(listed[0].goOn, /^Continue recent game 1, .*2 moves, playing$/);
        await goOnWith(page, listed[0], Before);
        assert.equal(await listOpen(page), false);
        assert.equal(h.differentPixels(await d.canvasPixels(page), shown), 0, 'the screen it was left at');
        await played(page, After);
        assert.equal(h.differentPixels(await d.canvasPixels(page), h.runnerResult([...Before, ...After]).pixels), 0);
        // The new game it replaced is a recent game now, with its one move.
        const now = await openList(page);
        assert.equal(now.length, 1);
        assert.match(now[0].text, /: 1 move, playing$/);
        await closed(page);
    });

    test(`${way.name}, then Take back before a move: the game before, pixel for pixel`, async () => {
        const { page, shown } = await gameBefore();
        await way.begin(page);
        await newGameShown(page);
        await played(page, h.scriptTokens('right up'));  // no move yet
        await page.key('Backspace');
        await waitForGame(page, Before);
        assert.equal(h.differentPixels(await d.canvasPixels(page), shown), 0);
        await played(page, After);
        assert.equal(h.differentPixels(await d.canvasPixels(page), h.runnerResult([...Before, ...After]).pixels), 0);
        assert.deepEqual(await openList(page), [], 'the game went back to is not a recent one');
        await closed(page);
    });
}

test('on a phone, by taps: Recent games, then Continue, and the game before is back',
    { skip: d.cannot('taps') || d.cannot('narrow') }, async () => {
    const page = await d.openGame(shared, '?log&fast', { viewport: { width: 390, height: 844 }, ratio: 3, touch: true });
    await played(page, Before);
    const shown = await d.canvasPixels(page);
    await pressButton(page, 'New game', true);
    await newGameShown(page);
    await played(page, NewFirstMove);
    const listed = await openList(page, true);
    assert.equal(listed.length, 1);
    for (const name of [listed[0].goOn, listed[0].forget, 'Close']) {
        const box = await page.button(name);
        assert.ok(box.width >= 44 && box.height >= 44, `${name}: ${box.width} x ${box.height}`);
    }
    await pressButton(page, listed[0].goOn, true);
    await waitForGame(page, Before);
    assert.equal(h.differentPixels(await d.canvasPixels(page), shown), 0);
    await closed(page);
});

test('Chromium\'s accessibility tree: a button that opens a dialog, named, its games a list with named buttons',
    { skip: d.Engine !== 'chromium' && 'the accessibility tree is read through Chromium\'s own protocol' }, async () => {
    const { page } = await gameBefore();
    await page.key('F2');
    await newGameShown(page);
    const cdp = await page.context.newCDPSession(page.page);
    const tree = async () => (await cdp.send('Accessibility.getFullAXTree')).nodes.filter((n) => !n.ignored);
    const named = (nodes, role, name) => nodes.filter((n) => n.role?.value === role && (n.name?.value ?? '') === name);
    const [opener] = named(await tree(), 'button', 'Recent games');
    assert.ok(opener, 'the Recent games button');
    assert.ok(opener.properties.some((p) => p.name === 'hasPopup' && p.value.value === 'dialog'));
    const [game] = await openList(page);
    const nodes = await tree();
    const [dialog] = named(nodes, 'dialog', 'Recent games');
    assert.ok(dialog, 'a dialog named Recent games');
    assert.ok(dialog.properties.some((p) => p.name === 'modal' && p.value.value === true));
    assert.equal(nodes.filter((n) => n.role?.value === 'listitem').length, 1, 'one game, in a list');
    assert.match(game.goOn, /^Continue recent game 1, .*2 moves, playing$/);
    assert.match(game.forget, /^Delete recent game 1, .*2 moves, playing$/);
    for (const name of [game.goOn, game.forget]) assert.equal(named(nodes, 'button', name).length, 1, name);
    assert.equal(named(nodes, 'StaticText', game.text).length, 1, 'the game\'s words are read');
    await closed(page);
});

test('a new game not yet played lists the game before, which goes on from the list', async () => {
    const { page, shown } = await gameBefore();
    await page.key('F2');
    await newGameShown(page);
    const listed = await openList(page);
    assert.equal(listed.length, 1);
    await goOnWith(page, listed[0], Before);
    assert.equal(h.differentPixels(await d.canvasPixels(page), shown), 0);
    await closed(page);
});

test('End game, a stray tap, then the new game\'s first move: the old game is a recent game, across a reload',
    async () => {
    const { page, shown } = await gameBefore();
    await pressButton(page, 'End game');
    await d.waitForState(page, 'ended');
    await d.press(page, 5, 5);  // a stray tap beside the board, clear of the notice: a new game
    await d.waitForState(page, 'waiting');
    await played(page, NewFirstMove);
    const listed = await openList(page);
    assert.equal(listed.length, 1);
    assert.match(listed[0].text, /: 2 moves, playing$/);
    await page.key('Escape');  // closes the list, and is not the game's
    await page.waitForFunction(() => !document.getElementById('recent').open);
    assert.equal(await page.evaluate(() => window.torvelState), 'waiting');
    assert.ok(!(await d.pageLog(page)).includes('key 27'), 'Esc reached the game');

    await page.reload();
    await d.waitForState(page, 'waiting');
    assert.deepEqual(await openList(page), listed, 'the same recent games after a reload');
    await goOnWith(page, listed[0], Before);
    assert.equal(h.differentPixels(await d.canvasPixels(page), shown), 0);
    await closed(page);
});

test('the list by keyboard: Tab to a game\'s Delete, Enter deletes it, the focus stays in the list', async () => {
    const page = await d.openGame(shared);
    for (const game of [Before.slice(0, 8), Before]) {  // one move, then two
        await played(page, game);
        await page.key('F2');
        await newGameShown(page);
    }
    await played(page, NewFirstMove);
    const listed = await openList(page);
    assert.equal(listed.length, 2);
    assert.equal(await page.evaluate(() => document.activeElement.dataset.recent), 'continue');
    await page.key('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), listed[0].forget);
    await page.key('Enter');
    await page.waitForFunction(() => document.querySelectorAll('#recent li').length === 1);
    const left = await page.evaluate(() => [document.activeElement.dataset.recent,
        document.querySelector('#recent li span').textContent]);
    assert.deepEqual(left, ['delete', listed[1].text]);
    assert.match(await page.text('#line'), /the recent game of .* was deleted/);
    await page.reload();
    await d.waitForState(page, 'waiting');
    assert.deepEqual((await openList(page)).map((g) => g.text), [listed[1].text]);
    await closed(page);
});

// dropFile drops a file of `text` on the page, as a player drags one there.
function dropFile(page, text, name = 'game.torvel') {
    return page.evaluate(([content, file]) => {
        const data = new DataTransfer();
        data.items.add(new File([content], file, { type: 'text/plain' }));
        document.getElementById('stage').dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true,
            cancelable: true }));
    }, [text, name]);
}

// What the line says, in short (the details go to the console).
const Unusable = [
    { name: 'an empty file', text: '', why: 'the file holds no move' },
    { name: 'comments and blank lines only', text: '# Torvel\n\n   \n# nothing played\n', why: 'the file holds no move' },
    { name: 'a corrupted file', text: 'up\nrigth\n', why: 'the file is not a game Torvel can open (line 2)' },
    { name: 'a file far too long, not read', text: 'up\n'.repeat(700000), why: 'the file is too long to open' },
];

for (const file of Unusable) {
    test(`Open game of ${file.name} changes nothing, and says so`, async () => {
        const { page, shown } = await gameBefore();
        const [log, kept] = [await d.pageLog(page),
            await page.evaluate((name) => localStorage.getItem(name), h.KeptName)];
        await dropFile(page, file.text);
        await page.waitForFunction(() => document.getElementById('line').textContent.includes('the game goes on'));
        assert.equal(await page.text('#line'), `${file.why}; the game goes on`);
        assert.equal(await page.evaluate(() => window.torvelState), 'waiting');
        assert.deepEqual(await d.pageLog(page), log);
        assert.equal(await page.evaluate((name) => localStorage.getItem(name), h.KeptName), kept);
        assert.equal(h.differentPixels(await d.canvasPixels(page), shown), 0);
        assert.deepEqual(await openList(page), []);
        await closed(page);
    });
}

test('Open game of a good file says what was opened, and the game it replaced is a recent game', async () => {
    const { page, shown } = await gameBefore();
    await dropFile(page, '# a game\nclick e2\nclick e4\n', 'torvel-20270103-101500.torvel');
    const opened = h.scriptTokens('click e2 click e4');
    await page.waitForFunction(() => document.getElementById('line').textContent.includes('opened'));
    assert.equal(await page.text('#line'), 'opened torvel-20270103-101500.torvel: 1 move');
    assert.equal(h.differentPixels(await d.canvasPixels(page), h.runnerResult(opened).pixels), 0);
    const listed = await openList(page);
    assert.equal(listed.length, 1);
    await goOnWith(page, listed[0], Before);
    assert.equal(h.differentPixels(await d.canvasPixels(page), shown), 0);
    await closed(page);
});
