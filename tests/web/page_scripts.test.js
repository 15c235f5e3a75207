// The page's scripts' own logic, without a browser: what a key press means
// (pageCommand, gameCodes), which game pixel a point of the page shows
// (screenPixel), the key queue, which presses and held keys count, the
// notice line's brief notices (on timers run by hand) and the lines kept for a
// screen reader, and the games kept in the browser's storage (the game
// played and the recent games). The browser's objects are stood in for by
// small fakes.
'use strict';

const assert = require('node:assert/strict');
const { before, beforeEach, afterEach, test } = require('node:test');
const { HandTimers, loadPageModule } = require('./node_support.js');

const load = loadPageModule;

let input, notices, kept;
before(async () => {
    const listeners = () => ({ addEventListener() {} });
    global.window = listeners();
    global.document = listeners();
    global.location = { href: 'http://127.0.0.1:8000/site/index.html' };
    input = await load('input.js');
    notices = await load('notices.js');
    kept = await load('kept.js');
});

// key makes a keydown event's fields, plain unless `extra` says otherwise.
function key(name, extra = {}) {
    return { key: name, ctrlKey: false, altKey: false, metaKey: false, repeat: false, isComposing: false,
        getModifierState: () => false, preventDefault() {}, timeStamp: 0, ...extra };
}

test('pageCommand: the page\'s own keys, and no others', () => {
    const cases = [
        [key('F2'), 'newgame'], [key('F2', { ctrlKey: true }), null], [key('F11'), 'fullscreen'],
        [key('Enter', { altKey: true }), 'fullscreen'], [key('Enter'), null],
        [key('m', { ctrlKey: true }), 'mute'], [key('M', { ctrlKey: true }), 'mute'],
        [key('m', { ctrlKey: true, altKey: true }), null], [key('m'), null], [key('F3'), null],
        [key('Backspace'), 'takeback'], [key('z', { ctrlKey: true }), 'takeback'], [key('Z', { ctrlKey: true }), 'takeback'],
        [key('z'), null], [key('z', { ctrlKey: true, altKey: true }), null],
        [key('s', { ctrlKey: true }), 'save'], [key('O', { ctrlKey: true }), 'open'], [key('s'), null],
        [key('o', { ctrlKey: true, metaKey: true }), null],
        [key('v'), 'panel'], [key('V'), null], [key('v', { ctrlKey: true }), null], [key('c'), null], [key('?'), 'position'],
    ];
    for (const [event, command] of cases) assert.equal(input.pageCommand(event), command, JSON.stringify(event));
});

test('gameCodes: the codes the desktop window gives, none for the browser\'s keys', () => {
    const cases = [
        [key('ArrowUp'), [0, 72]], [key('ArrowDown'), [0, 80]], [key('ArrowLeft'), [0, 75]],
        [key('ArrowRight'), [0, 77]], [key('Delete'), [0, 83]], [key('Enter'), [13]], [key('Escape'), [27]],
        [key('H'), [72]], [key(' '), [32]], [key('\u00e9'), [233]], [key('\u20ac'), null],
        [key('c', { ctrlKey: true }), null], [key('q', { ctrlKey: true, altKey: true,
            getModifierState: (name) => name === 'AltGraph' }), [113]],  // AltGr types characters
        [key('a', { isComposing: true }), null], [key('Tab'), null], [key('F5'), null], [key('Shift'), null],
    ];
    for (const [event, codes] of cases) assert.deepEqual(input.gameCodes(event), codes, event.key);
});

// A canvas of the game's 640 x 480 pixels shown at `box` (CSS pixels).
function canvas(box) {
    return { width: 640, height: 480, getBoundingClientRect: () => box, addEventListener() {} };
}

test('screenPixel: the game pixel under a point at any size and place, null outside', () => {
    const shown = canvas({ left: 10, top: 20, width: 960, height: 720 });  // 1.5 CSS px a pixel
    const cases = [
        [10, 20, { x: 0, y: 0 }], [11.4, 21.4, { x: 0, y: 0 }], [11.5, 21.5, { x: 1, y: 1 }],
        [969.9, 739.9, { x: 639, y: 479 }], [970, 300, null], [9.9, 300, null], [300, 740, null], [300, 19.9, null],
    ];
    for (const [x, y, pixel] of cases) assert.deepEqual(input.screenPixel(shown, x, y), pixel, `${x}, ${y}`);
    assert.equal(input.screenPixel(canvas({ left: 0, top: 0, width: 0, height: 0 }), 0, 0), null);
});

// An Input playing a game, with the actions it asked for counted.
function playing() {
    const asked = { start: 0, commands: [], dropped: [] };
    const reader = new input.Input({
        start: () => ++asked.start, command: (name) => asked.commands.push(name), gesture() {},
        dropped: (count) => asked.dropped.push(count),
    }, canvas({ left: 0, top: 0, width: 640, height: 480 }));
    reader.play(true);
    return { reader, asked };
}

async function drain(reader) {
    const read = [];
    while (reader.queue.length > 0) read.push(await reader.next());
    return read;
}

test('the key queue holds 255 codes, and drops a key that does not fit whole, never silently', async () => {
    const { reader, asked } = playing();
    for (let i = 0; i < 254; ++i) reader.onKey(key('a'));
    reader.onKey(key('ArrowUp'));  // two codes, one place left: dropped
    reader.onKey(key('b'));        // fits
    reader.onKey(key('d'));        // full
    assert.deepEqual(asked.dropped, [1, 2], 'told of each key dropped, counted');
    reader.push([input.TakeBack]);  // the page's takeback goes in all the same
    const read = await drain(reader);
    assert.equal(read.length, 256);
    assert.deepEqual(read.slice(-3), [97, 98, input.TakeBack]);
    // Once the queue has emptied, the count begins again.
    for (let i = 0; i < 256; ++i) reader.onKey(key('a'));
    assert.deepEqual(asked.dropped, [1, 2, 1]);
});

// Keys typed on one of the page's controls are the control's (Enter and
// Space press it) or the browser's; only the page's own keys act there.
test('keys on a focused control reach neither the game nor the start of one', async () => {
    const { reader, asked } = playing();
    const button = { tagName: 'BUTTON' };
    let prevented = 0;
    const on = (target, name, extra = {}) => reader.onKey(key(name, { target, preventDefault: () => ++prevented, ...extra }));
    for (const name of ['Enter', ' ', 'ArrowUp', 'x', 'Escape']) on(button, name);
    assert.equal(prevented, 0, 'left to the browser');
    assert.deepEqual(await drain(reader), []);
    on(button, 's', { ctrlKey: true });
    on(button, 'F2');
    assert.deepEqual(asked.commands, ['save', 'newgame']);
    on(reader.canvas, 'Enter');
    on(document.body, 'ArrowUp');
    assert.deepEqual(await drain(reader), [13, 0, 72]);
    reader.play(false);
    on(button, 'Enter');
    assert.equal(asked.start, 0);
    on(document.body, 'Enter');
    assert.equal(asked.start, 1);
});

test('a press is a click only from the main button of the primary pointer', async () => {
    const { reader } = playing();
    const press = (extra) => reader.onPress({ isPrimary: true, button: 0, clientX: 210.5, clientY: 390.5,
        preventDefault() {}, ...extra });
    press({ isPrimary: false });  // a second finger
    press({ button: 2 });         // the mouse's other button
    press({});
    assert.deepEqual(await drain(reader), [256 + 390 * 640 + 210]);
});

test('a held key repeats a game key but not a page command, and starts no game', async () => {
    const { reader, asked } = playing();
    reader.onKey(key('F2'));
    reader.onKey(key('F2', { repeat: true }));
    reader.onKey(key('m', { ctrlKey: true, repeat: true }));
    assert.deepEqual(asked.commands, ['newgame']);
    reader.onKey(key('ArrowUp', { repeat: true }));
    assert.deepEqual(await drain(reader), [0, 72]);
    reader.play(false);
    reader.onKey(key(' ', { repeat: true }));
    assert.equal(asked.start, 0);
    reader.onKey(key(' '));
    assert.equal(asked.start, 1);
});

// The notice line, on timers run by hand.
function line() {
    const element = { textContent: '' };
    return { element, notice: new notices.NoticeLine(element) };
}

const timers = new HandTimers();
beforeEach(() => timers.enable());
afterEach(() => timers.reset());

test('a brief notice lasts its time, then the standing one shows again', () => {
    const { element, notice } = line();
    notice.show('your king has been taken');
    notice.flash('Cant Take your Own', 3000);
    assert.equal(element.textContent, 'Cant Take your Own');
    timers.tick(2999);
    assert.equal(element.textContent, 'Cant Take your Own');
    timers.tick(1);
    assert.equal(element.textContent, 'your king has been taken');
    notice.clear();
    assert.equal(element.textContent, '');
});

test('a brief notice replaced by another lasts the other\'s time, not the first one\'s', () => {
    const { element, notice } = line();
    notice.flash('first', 3000);
    timers.tick(2000);
    notice.flash('second', 3000);
    timers.tick(1500);  // past the first one's end
    assert.equal(element.textContent, 'second');
    timers.tick(1500);
    assert.equal(element.textContent, '');
    notice.flash('third', 3000);
    notice.clear();  // a new program: the brief notice goes, and its timer with it
    notice.show('standing');
    timers.tick(5000);
    assert.equal(element.textContent, 'standing');
});

test('a notice names the control to tap on a touch screen, the key elsewhere', () => {
    const king = 'your king has been taken (F2: new game)';
    assert.equal(notices.inPlayersWords(king, false), king);
    assert.equal(notices.inPlayersWords(king, true), 'your king has been taken (tap New game)');
    assert.equal(notices.inPlayersWords('Illegal Move', true), 'Illegal Move');
    const element = { textContent: '' };
    new notices.NoticeLine(element, true).show(king);
    assert.equal(element.textContent, 'your king has been taken (tap New game)');
});

test('the lines said: the last 40 are kept, in order', () => {
    const children = [];
    const region = {
        append: (child) => children.push(child),
        get childElementCount() { return children.length; },
        get firstElementChild() { return { remove: () => children.shift() }; },
    };
    global.document.createElement = () => ({ textContent: '' });
    const said = new notices.SaidLines(region);
    for (let i = 1; i <= 45; ++i) said.say(`line ${i}`);
    assert.equal(children.length, 40);
    assert.equal(children[0].textContent, 'line 6');
    assert.equal(children[39].textContent, 'line 45');
});

// A browser's storage holding at most `quota` characters, names and values
// counted, as browsers count them.
class Storage {
    constructor(quota = Infinity) {
        this.items = new Map();
        this.quota = quota;
    }

    get size() {
        let size = 0;
        for (const [name, value] of this.items) size += name.length + value.length;
        return size;
    }

    getItem(name) {
        return this.items.has(name) ? this.items.get(name) : null;
    }

    setItem(name, value) {
        const text = String(value);
        const grown = this.size - (this.items.has(name) ? name.length + this.items.get(name).length : 0) +
            name.length + text.length;
        if (grown > this.quota) throw Object.assign(new Error('full'), { name: 'QuotaExceededError' });
        this.items.set(name, text);
    }

    removeItem(name) {
        this.items.delete(name);
    }
}

const KeptName = 'torvel-game:/site/';
const ListName = 'torvel-recent:/site/';

// played plays a game of `moves` moves in the page: its text kept, each in
// place of the game before.
function played(moves, told = []) {
    return kept.keep(`game of ${moves} moves\n`, { moves, kings: 0 }, true, (text) => told.push(text));
}

test('the recent games: newest first, the last 20, each text of its own; a game of no move is none', () => {
    window.localStorage = new Storage();
    for (let moves = 1; moves <= 25; ++moves) assert.equal(played(moves), 1);
    assert.equal(kept.keptGame(), 'game of 25 moves\n');
    const games = kept.recentGames();
    assert.deepEqual(games.map((g) => g.moves), [24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9,
        8, 7, 6, 5]);
    assert.equal(new Set(games.map((g) => g.id)).size, 20);
    // Nothing is left of the games let go: the kept game, how it stands, the list, 20 texts.
    assert.equal(window.localStorage.items.size, 23);
    kept.keep('nothing played\n', { moves: 0, kings: 0 }, true);
    kept.keep('a new game\n', { moves: 1, kings: 0 }, true);
    assert.equal(kept.recentGames()[0].moves, 25, 'a game of no move is not worth going back to');
    assert.equal(kept.recentGames().length, 20);
});

test('going on with a recent game swaps it with the kept one; deleting one removes it', () => {
    window.localStorage = new Storage();
    played(3);
    kept.keep('your king taken\n', { moves: 7, kings: 1 }, true);
    played(2);
    const [king, three] = kept.recentGames();
    assert.deepEqual([king.moves, king.kings, three.moves], [7, 1, 3]);
    assert.equal(kept.continueRecent(king.id), true);
    assert.equal(kept.keptGame(), 'your king taken\n');
    assert.deepEqual(kept.keptAbout(), { at: king.at, moves: 7, kings: 1 });
    assert.deepEqual(kept.recentGames().map((g) => g.moves), [2, 3]);
    assert.equal(kept.continueRecent(king.id), false, 'no longer a recent game');
    assert.equal(kept.forgetRecent(three.id), true);
    assert.deepEqual(kept.recentGames().map((g) => g.moves), [2]);
    assert.equal(kept.keptGame(), 'your king taken\n');
});

test('a full storage lets the oldest recent games go for the game played, and says so; never the game itself', () => {
    window.localStorage = new Storage(1200);
    for (let moves = 1; moves <= 6; ++moves) played(moves);
    const before = kept.recentGames().length;
    assert.ok(before >= 4, `${before} recent games`);
    const told = [];
    const long = 'x'.repeat(700);
    assert.equal(kept.keep(long, { moves: 9, kings: 0 }, false, (text) => told.push(text)), 1);
    assert.equal(kept.keptGame(), long);
    const gone = before - kept.recentGames().length;
    assert.ok(gone > 0);
    assert.equal(kept.recentGames()[0].moves, 5, 'the newest stay');
    assert.deepEqual(told, [`the browser's storage was full, so the ${gone === 1 ? 'oldest recent game was' :
        `${gone} oldest recent games were`} let go to keep this one`]);
    // Too long even alone: refused, and the game kept before stays as it was.
    assert.equal(kept.keep('y'.repeat(1300), { moves: 10, kings: 0 }, true, () => {}), -1);
    assert.equal(kept.keptGame(), long);
});

test('what the storage lists is outside input: what cannot be read is left out', () => {
    const cases = [
        ['not JSON', '{', []],
        ['not a list', '{"id": 1}', []],
        ['bad entries', JSON.stringify([null, 'x', { id: -1, at: 1 }, { id: 1.5, at: 1 }, { id: 2, at: 'now' },
            { id: 3, at: 5, moves: 4, kings: 1 }, { id: 3, at: 6, moves: 9 }, { id: 4, at: 7, moves: -2, kings: 9 },
            { id: 5, at: 8, moves: 1 }]), [[3, 4, 1], [4, null, 0]]],
    ];
    for (const [name, list, games] of cases) {
        window.localStorage = new Storage();
        window.localStorage.setItem(ListName, list);
        for (const id of [3, 4]) window.localStorage.setItem(`${ListName}#${id}`, 'up\n');  // 5 has no text
        assert.deepEqual(kept.recentGames().map((g) => [g.id, g.moves, g.kings]), games, name);
    }
    // A browser without storage keeps nothing, and says so without failing.
    Object.defineProperty(window, 'localStorage', { configurable: true, get: () => { throw new Error('denied'); } });
    assert.equal(kept.keep('up\n', { moves: 1, kings: 0 }, true), 0);
    assert.deepEqual(kept.recentGames(), []);
    assert.equal(kept.continueRecent(3), false);
    delete window.localStorage;
});
