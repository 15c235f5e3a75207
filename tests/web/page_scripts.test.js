// The page's scripts' own logic, without a browser: what a key press means
// (pageCommand, gameCodes), which game pixel a point of the page shows
// (screenPixel), the key queue, which presses and held keys count, the
// notice line's brief notices (on timers run by hand) and the lines kept for a
// screen reader. The browser's objects are stood in for by small fakes.
'use strict';

const assert = require('node:assert/strict');
const { before, beforeEach, afterEach, test } = require('node:test');
const { HandTimers, loadPageModule } = require('./node_support.js');

const load = loadPageModule;

let input, notices;
before(async () => {
    const listeners = () => ({ addEventListener() {} });
    global.window = listeners();
    global.document = listeners();
    input = await load('input.js');
    notices = await load('notices.js');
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
        [key('c'), 'panel'], [key('C'), 'panel'], [key('c', { ctrlKey: true }), null], [key('?'), 'position'],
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
    const asked = { start: 0, commands: [] };
    const reader = new input.Input({
        start: () => ++asked.start, command: (name) => asked.commands.push(name), gesture() {},
    }, canvas({ left: 0, top: 0, width: 640, height: 480 }));
    reader.play(true);
    return { reader, asked };
}

async function drain(reader) {
    const read = [];
    while (reader.queue.length > 0) read.push(await reader.next());
    return read;
}

test('the key queue holds 255 codes, and drops a key that does not fit whole', async () => {
    const { reader } = playing();
    for (let i = 0; i < 254; ++i) reader.onKey(key('a'));
    reader.onKey(key('ArrowUp'));  // two codes, one place left: dropped
    reader.onKey(key('b'));        // fits
    reader.onKey(key('d'));        // full
    const read = await drain(reader);
    assert.equal(read.length, 255);
    assert.deepEqual(read.slice(-2), [97, 98]);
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
