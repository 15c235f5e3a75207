// Game controllers in the page, in each engine: a controller given to the
// page by the test (navigator.getGamepads stood in for before the page's
// scripts run, its connection told as the browser tells it) plays game1 to
// the runner's log and screen, another one plugged in half way; the help
// names the buttons while one is there; the controllers are read only while
// one is connected and the page is visible.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const d = require('./driver.js');
const h = require('./harness.js');

const shared = d.sharedSite();

// StandIn: run in the page before its scripts. window.testPads connects and
// unplugs controllers of the standard mapping, hides the page, counts the
// reads, and plays a list of steps: each control pressed for one read of the
// page's, let go at the next, and the next pressed once the game has read the
// keys of the one before (the log's key lines), so that nothing is typed ahead.
function StandIn() {
    const pads = [null, null, null, null];
    let hidden = false;
    const make = (index) => ({
        index, id: 'Torvel test pad', connected: true, mapping: 'standard', timestamp: 0,
        axes: [0, 0, 0, 0],
        buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
        vibrationActuator: {
            type: 'dual-rumble',
            playEffect(type) {
                window.testPads.rumbles.push(`${index} ${type}`);
                return Promise.resolve('complete');
            },
        },
    });
    const tell = (type, pad) => {
        const event = new Event(type);
        event.gamepad = pad;
        window.dispatchEvent(event);
    };
    const keysRead = () => (window.torvelLog || []).filter((line) => line.startsWith('key ')).length;
    const set = (pad, step, down) => {
        if (step.axis !== undefined) {
            pad.axes[step.axis] = down ? step.value : 0;
        } else {
            pad.buttons[step.button] = { pressed: down, touched: down, value: down ? 1 : 0 };
        }
    };
    const play = { steps: [], at: 0, pressed: null, wanted: 0, index: 0 };
    const advance = () => {
        const pad = pads[play.index];
        if (pad === null) return;
        if (play.pressed !== null) {
            set(pad, play.pressed, false);
            play.pressed = null;
        } else if (play.at < play.steps.length && keysRead() >= play.wanted) {
            const step = play.steps[play.at++];
            if (step.swap) {
                window.testPads.unplug(play.index);
                play.index = step.swap;
                window.testPads.connect(play.index);
                return;
            }
            set(pad, step, true);
            play.pressed = step;
            play.wanted += step.codes;
        }
    };
    Object.defineProperty(Navigator.prototype, 'getGamepads', {
        configurable: true,
        value() {
            ++window.testPads.reads;
            advance();
            return pads.slice();
        },
    });
    Object.defineProperty(Document.prototype, 'visibilityState', {
        configurable: true, get: () => (hidden ? 'hidden' : 'visible'),
    });
    window.testPads = {
        reads: 0,
        rumbles: [],
        connect(index) {
            pads[index] = make(index);
            tell('gamepadconnected', pads[index]);
        },
        unplug(index) {
            const pad = pads[index];
            pads[index] = null;
            pad.connected = false;
            tell('gamepaddisconnected', pad);
        },
        hide(on) {
            hidden = on;
            document.dispatchEvent(new Event('visibilitychange'));
        },
        play(steps, wanted) {
            Object.assign(play, { steps, at: 0, pressed: null, wanted });
        },
        done: () => play.at === play.steps.length && play.pressed === null,
        keysRead,
    };
}

// Steps: the controls of a script's tokens, the d-pad and the stick in turn
// for the arrows, A for Enter; the controller swapped for another at `swapAt`.
function steps(tokens, swapAt) {
    const dpad = { up: 12, down: 13, left: 14, right: 15 };
    const stick = { up: [1, -1], down: [1, 1], left: [0, -1], right: [0, 1] };
    const list = [];
    let directions = 0;
    tokens.forEach((token, i) => {
        if (i === swapAt) list.push({ swap: 1 });
        if (token === 'enter') {
            list.push({ button: 0, codes: 1 });
        } else if (directions++ % 2 === 0) {
            list.push({ button: dpad[token], codes: 2 });
        } else {
            list.push({ axis: stick[token][0], value: stick[token][1], codes: 2 });
        }
    });
    return list;
}

const reads = (page) => page.evaluate(() => window.testPads.reads);
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

test('game1 played on a controller (another plugged in half way) gives the runner\'s log and screen', async () => {
    const tokens = h.readScript('game1.script');
    assert.equal(tokens[tokens.length - 1], 'esc');
    const played = tokens.slice(0, -1);  // no control ends the game: its Esc is the keyboard's
    const expected = h.runnerResult(tokens);
    const page = await d.openGame(shared, '?log&fast', { init: StandIn });
    assert.equal(await page.visible('#pad-help'), false);
    await page.evaluate(() => window.testPads.connect(0));
    assert.equal(await page.visible('#pad-help'), true);
    assert.match(await page.text('#pad-help'), /A: Enter\. B: take back\.\s+Start: new game\. Back: sound\./);
    await page.evaluate((list) => window.testPads.play(list, window.testPads.keysRead()),
        steps(played, Math.floor(played.length / 2)));
    await page.waitForFunction(() => window.testPads.done() && window.torvelState === 'waiting', null,
        { timeout: 60000 });
    await page.key('Escape');
    await d.waitForState(page, 'ended');
    h.assertSameLog(await d.pageLog(page), expected.lines);
    assert.equal(h.differentPixels(await d.canvasPixels(page), expected.pixels), 0);
    // The refused move (a1-a5) was felt on the controller then in use.
    assert.deepEqual(await page.evaluate(() => window.testPads.rumbles), ['1 dual-rumble']);
    await d.assertClean(page);
    await page.close();
});

test('A starts a game as Enter does; B, Back and Start are Backspace, Ctrl+M and F2', async () => {
    const page = await d.open(shared, '?log&fast', { init: StandIn });
    await page.evaluate(() => window.testPads.connect(0));
    // A press, and its release, before anything else is played: a new play
    // would leave the button held.
    const press = async (button) => {
        await page.evaluate((b) => window.testPads.play([{ button: b, codes: 0 }], 0), button);
        await page.waitForFunction(() => window.testPads.done());
    };
    await press(0);
    await d.waitForState(page, 'waiting');
    const tokens = h.scriptTokens('enter up up enter');
    await page.evaluate((list) => window.testPads.play(list, window.testPads.keysRead()), steps(tokens));
    await page.waitForFunction(() => window.testPads.done() && window.torvelState === 'waiting');
    h.assertSameLog(await d.pageLog(page), h.runnerResult(tokens).lines);
    await press(1);
    await page.waitForFunction(() => window.torvelLog.includes('takeback') && window.torvelState === 'waiting');
    await press(8);
    await page.waitForFunction(() => document.title === 'Torvel (sound off)');
    await press(9);
    await page.waitForFunction(() => window.torvelLog.includes('newgame') && window.torvelState === 'waiting');
    await d.assertClean(page);
    await page.close();
});

test('the controllers are read only while one is connected and the page is visible', async () => {
    const page = await d.open(shared, '?log&fast', { init: StandIn });
    await pause(300);
    assert.equal(await reads(page), 0, 'none connected: never read');
    await page.evaluate(() => window.testPads.connect(0));
    await page.waitForFunction(() => window.testPads.reads >= 5);
    await page.evaluate(() => window.testPads.hide(true));
    const hidden = await reads(page);
    await pause(300);
    assert.equal(await reads(page), hidden, 'hidden: not read');
    await page.evaluate(() => window.testPads.hide(false));
    await page.waitForFunction((n) => window.testPads.reads >= n + 5, hidden);
    await page.evaluate(() => window.testPads.unplug(0));
    const gone = await reads(page);
    await pause(300);
    assert.equal(await reads(page), gone, 'gone: not read');
    assert.equal(await page.visible('#pad-help'), false);
    await d.assertClean(page);
    await page.close();
});

test(`a handheld's screen, 1280 x 800${d.cannot('touch') ? ' (without touch)' : ' with touch'}: the buttons stay in reach, and the help names the controller's`, async () => {
    const touch = !d.cannot('touch');
    const page = await d.open(shared, '?log&fast', { init: StandIn, viewport: { width: 1280, height: 800 }, touch });
    await page.evaluate(() => window.testPads.connect(0));
    for (const name of ['New game', 'Take back', 'Sound', 'End game']) {
        const box = await page.button(name);
        if (touch) assert.ok(box.width >= 44 && box.height >= 44, `${name}: ${box.width} x ${box.height}`);
        assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= 1280 && box.y + box.height <= 800, name);
    }
    assert.equal(await page.visible('#pad-help'), true);
    const help = await page.evaluate(() => {
        const e = document.getElementById('pad-help');
        const r = e.getBoundingClientRect();
        return { bottom: r.bottom, right: r.right, cut: e.scrollHeight > e.clientHeight + 1 };
    });
    assert.ok(help.bottom <= 800 && help.right <= 1280 && !help.cut, JSON.stringify(help));
    await d.assertClean(page);
    await page.close();
});
