// The page's game controllers, without a browser: what each control presses,
// the stick's dead zone, the repeat of a held direction, and when the
// controllers are read at all. The browser's objects (the controllers, the
// frames, the clock, the page's visibility) are stood in for and run by hand.
'use strict';

const assert = require('node:assert/strict');
const { before, test } = require('node:test');
const { loadPageModule } = require('./node_support.js');

let pads, input;
before(async () => {
    pads = await loadPageModule('gamepad.js');
    input = await loadPageModule('input.js');
});

// A controller of the standard mapping, all let go.
function controller(index = 0) {
    return {
        index, connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
        buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })),
    };
}

// Browser: the browser's objects the module uses, stood in for as globals.
// `frames` counts the frames asked for; `frame()` runs the one asked for,
// `ms` later.
class Browser {
    constructor() {
        this.connected = [];
        this.listeners = new Map();
        this.hidden = false;
        this.time = 0;
        this.pending = null;
        this.frames = 0;
        this.reads = 0;
        this.presses = [];
        this.help = [];
        const listen = (type, run) => this.listeners.set(type, run);
        const globals = {
            addEventListener: listen,
            window: { addEventListener: listen },
            document: { addEventListener: listen, get visibilityState() { return browser.hidden ? 'hidden' : 'visible'; } },
            navigator: {
                getGamepads: () => {
                    ++this.reads;
                    return [0, 1, 2, 3].map((i) => this.connected.find((p) => p.index === i) || null);
                },
            },
            requestAnimationFrame: (run) => {
                ++this.frames;
                this.pending = run;
                return this.frames;
            },
            cancelAnimationFrame: () => { this.pending = null; },
            performance: { now: () => this.time },
        };
        const browser = this;
        for (const [name, value] of Object.entries(globals)) {
            Object.defineProperty(globalThis, name, { value, configurable: true, writable: true });
        }
        this.gamepads = pads.watchGamepads((event) => this.presses.push(event), (on) => this.help.push(on));
    }

    connect(pad) {
        this.connected.push(pad);
        this.listeners.get('gamepadconnected')({ gamepad: pad });
    }

    disconnect(pad) {
        this.connected = this.connected.filter((p) => p !== pad);
        this.listeners.get('gamepaddisconnected')({ gamepad: pad });
    }

    setHidden(hidden) {
        this.hidden = hidden;
        this.listeners.get('visibilitychange')();
    }

    frame(ms = 16) {
        this.time += ms;
        const run = this.pending;
        this.pending = null;
        if (run) run();
    }

    // keys: the presses so far as "key" ("Ctrl+m"), "+" after a repeat's;
    // taken away.
    keys() {
        const keys = this.presses.map((e) => `${e.ctrlKey ? 'Ctrl+' : ''}${e.key}${e.repeat ? '+' : ''}`);
        this.presses = [];
        return keys;
    }
}

test('stickDirection: the dead zone, the gap between pressing and letting go, the larger axis', () => {
    const cases = [
        [0, 0, null, null], [0.49, 0, null, null], [0.5, 0, null, 'ArrowRight'], [-0.6, 0.1, null, 'ArrowLeft'],
        [0, -1, null, 'ArrowUp'], [0.2, 0.9, null, 'ArrowDown'],
        [0.4, 0, 'ArrowRight', 'ArrowRight'], [0.3, 0, 'ArrowRight', null],
        [0.6, -0.7, null, 'ArrowUp'], [0.7, -0.6, 'ArrowUp', 'ArrowRight'],
        [NaN, 0, null, null],
    ];
    for (const [x, y, was, want] of cases) assert.equal(pads.stickDirection(x, y, was), want, `${x} ${y} ${was}`);
});

test('each button presses its key, once a press; other buttons and the right stick nothing', () => {
    const b = new Browser();
    const pad = controller();
    b.connect(pad);
    const cases = [[0, 'Enter'], [1, 'Backspace'], [8, 'Ctrl+m'], [9, 'F2'], [12, 'ArrowUp'], [13, 'ArrowDown'],
        [14, 'ArrowLeft'], [15, 'ArrowRight'], [2, null], [3, null], [4, null], [16, null]];
    for (const [button, key] of cases) {
        pad.buttons[button] = { pressed: true, value: 1 };
        b.frame();
        b.frame();  // still held: no second press
        pad.buttons[button] = { pressed: false, value: 0 };
        b.frame();
        assert.deepEqual(b.keys(), key === null ? [] : [key], `button ${button}`);
    }
    pad.axes[2] = 1;
    pad.axes[3] = -1;
    b.frame();
    assert.deepEqual(b.keys(), [], 'the right stick');
    const analog = controller(1);
    analog.buttons[0] = { pressed: false, value: 0.8 };  // an analogue button pressed far enough
    b.connect(analog);
    b.frame();
    assert.deepEqual(b.keys(), ['Enter']);
    const other = { ...controller(2), mapping: '' };
    other.buttons[0] = { pressed: true, value: 1 };
    b.connect(other);
    b.frame();
    assert.deepEqual(b.keys(), [], 'a controller of no known mapping');
});

test('a held direction repeats in the keyboard\'s rhythm until let go, turned or gone', () => {
    const { RepeatDelayMs: delay, RepeatIntervalMs: interval } = pads;
    const b = new Browser();
    const pad = controller();
    b.connect(pad);
    pad.buttons[15] = { pressed: true, value: 1 };
    b.frame();
    assert.deepEqual(b.keys(), ['ArrowRight']);
    b.frame(delay - 1);
    assert.deepEqual(b.keys(), [], 'not before the delay');
    b.frame(1);
    assert.deepEqual(b.keys(), ['ArrowRight+']);
    b.frame(interval);
    b.frame(5 * interval);  // a late frame: once, and the next a whole interval later
    b.frame(interval - 1);
    assert.deepEqual(b.keys(), ['ArrowRight+', 'ArrowRight+']);
    // The stick pressed meanwhile takes over; the d-pad let go leaves it held.
    pad.axes[1] = -0.9;
    b.frame();
    pad.buttons[15] = { pressed: false, value: 0 };
    b.frame(delay);
    assert.deepEqual(b.keys(), ['ArrowUp', 'ArrowUp+']);
    pad.axes[1] = -0.2;
    b.frame();
    b.frame(delay);
    assert.deepEqual(b.keys(), [], 'the stick back in its dead zone');
    pad.buttons[13] = { pressed: true, value: 1 };
    b.frame();
    b.disconnect(pad);
    b.connect(controller(1));
    b.frame(delay);
    b.frame(delay);
    assert.deepEqual(b.keys(), ['ArrowDown'], 'gone: no repeat');
});

test('the controllers are read only while one is there and the page is visible', () => {
    const b = new Browser();
    b.frame();
    assert.equal(b.frames, 0, 'no frame asked for without a controller');
    const pad = controller();
    b.connect(pad);
    assert.deepEqual(b.help, [true]);
    for (let i = 0; i < 3; ++i) b.frame();
    assert.equal(b.reads, 3);
    b.setHidden(true);
    assert.equal(b.pending, null, 'the frame asked for is given up');
    pad.buttons[0] = { pressed: true, value: 1 };
    b.frame();
    assert.equal(b.reads, 3);
    b.setHidden(false);
    b.frame();
    assert.deepEqual(b.keys(), ['Enter'], 'read again once visible');
    const second = controller(1);
    b.connect(second);
    b.disconnect(pad);
    b.frame();
    assert.equal(b.reads, 5, 'one controller left');
    b.disconnect(second);
    assert.deepEqual(b.help, [true, true, false]);
    const frames = b.frames;
    b.frame();
    b.frame();
    assert.equal(b.frames, frames, 'none left: no frame asked for');
    assert.equal(b.reads, 5);
});

// The page's input takes a controller's presses as the keys' (a game
// started, the game's codes, the page's commands), but for the gesture that
// lets the browser play sound, which only the person's own keys give.
test('the page\'s input takes the presses as keys, but not as gestures', async () => {
    const b = new Browser();
    const asked = { start: 0, commands: [], gestures: 0 };
    const target = { addEventListener() {}, getBoundingClientRect: () => ({ left: 0, top: 0, width: 640, height: 480 }),
        width: 640, height: 480 };
    const reader = new input.Input({
        start: () => ++asked.start, command: (name) => asked.commands.push(name), gesture: () => ++asked.gestures,
    }, target);
    const pad = controller();
    b.connect(pad);
    b.presses = { push: (event) => reader.onKey(event) };
    const tap = (button) => {
        pad.buttons[button] = { pressed: true, value: 1 };
        b.frame();
        pad.buttons[button] = { pressed: false, value: 0 };
        b.frame();
    };
    tap(0);
    assert.equal(asked.start, 1, 'A starts a game');
    reader.play(true);
    for (const button of [12, 15, 0, 1, 8, 9]) tap(button);
    const read = [];
    while (reader.hasQueued()) read.push(await reader.next());
    assert.deepEqual(read, [0, 72, 0, 77, 13]);
    assert.deepEqual(asked.commands, ['takeback', 'mute', 'newgame']);
    assert.equal(asked.gestures, 0);
    reader.onKey({ key: 'Enter', isTrusted: true, preventDefault() {} });
    assert.equal(asked.gestures, 1, 'a key of the person\'s');
});
