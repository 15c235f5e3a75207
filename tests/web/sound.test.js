// The page's tones: one square-wave oscillator, heard at the exact frequency
// from each Sound to its NoSound, in the order of the log; none while the
// sound is off; the audio context running through the silences between
// tones and suspended after seconds of silence; a context that cannot run
// told on the page.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const d = require('./driver.js');
const h = require('./harness.js');

const shared = d.sharedSite();

// Records what the page's speaker lets be heard, in order: "start TYPE HZ"
// when its output opens on its oscillator's frequency, "stop" when it
// closes; the oscillators made, each context made and its switches.
function recordAudio() {
    window.audio = [];
    window.oscillators = [];
    window.switches = [];
    // Sets, not weak ones: WebKit may make a new wrapper for a parameter whose old
    // one nothing held, which a weak set would no longer know.
    const frequencies = new Set(), gains = new Set();
    const Oscillator = window.OscillatorNode, Gain = window.GainNode;
    window.OscillatorNode = class extends Oscillator {
        constructor(...args) {
            super(...args);
            window.oscillators.push(this);
            frequencies.add(this.frequency);
        }
    };
    window.GainNode = class extends Gain {
        constructor(...args) {
            super(...args);
            gains.add(this.gain);
        }
    };
    let hz = 0, open = false;
    const value = Object.getOwnPropertyDescriptor(AudioParam.prototype, 'value');
    Object.defineProperty(AudioParam.prototype, 'value', {
        get: value.get,
        set(v) {
            value.set.call(this, v);
            if (frequencies.has(this)) hz = v;
            if (!gains.has(this)) return;
            if (v > 0) {
                window.audio.push(`start ${window.oscillators.at(-1).type} ${hz}`);
                window.lastStart = performance.now();
            } else if (open) {
                window.audio.push('stop');
                window.lastStop = performance.now();
            }
            open = v > 0;
        },
    });
    window.contexts = [];
    const Context = window.AudioContext;
    window.AudioContext = class extends Context {
        constructor(...args) {
            super(...args);
            window.contexts.push(this);
        }
        suspend() {
            window.switches.push(['suspend', performance.now()]);
            return super.suspend();
        }
        resume() {
            window.switches.push(['resume', performance.now()]);
            return super.resume();
        }
    };
}

// What the log says the oscillators should have been told.
function tonesOf(lines) {
    return lines.filter((l) => l.startsWith('sound ') || l === 'nosound')
        .map((l) => (l === 'nosound' ? 'stop' : `start square ${l.slice(6)}`));
}

function audio(page) {
    return page.evaluate(() => window.audio.slice());
}

async function waitSuspended(page) {
    await page.waitForFunction(() => window.contexts.length === 1 && window.contexts[0].state === 'suspended',
        null, { timeout: 10000 });
}

test('every tone of game1, in the log\'s order, and the context suspended once silent', async () => {
    const page = await d.openGame(shared, '?log&fast', { init: recordAudio });
    await d.type(page, h.readScript('game1.script'));
    await d.settle(page);
    const expected = tonesOf(await d.pageLog(page));
    for (const hz of [600, 500, 450, 700, 1200, 800]) assert.ok(expected.includes(`start square ${hz}`), `${hz} Hz`);
    assert.deepEqual(await audio(page), expected);
    assert.equal(await page.evaluate(() => window.oscillators.length), 1, 'one oscillator for every tone');
    await waitSuspended(page);
    await d.assertClean(page);
    await page.close();
});

test('with the sound off the tones keep their place in the log but none sounds', async () => {
    const page = await d.openGame(shared, '?log&fast', { init: recordAudio });
    assert.deepEqual(await audio(page), ['start square 600', 'stop']);  // the start-up tone
    await page.key('Control+m');
    assert.equal(await page.title(), 'Torvel (sound off)');
    await d.type(page, h.scriptTokens('enter enter'));  // a piece chosen, then refused: 500 Hz, 1000 Hz
    await d.settle(page);
    assert.deepEqual(await audio(page), ['start square 600', 'stop']);
    assert.deepEqual(tonesOf(await d.pageLog(page)).slice(2), ['start square 500', 'stop', 'start square 1000', 'stop']);
    await waitSuspended(page);
    await page.key('Control+m');
    assert.equal(await page.title(), 'Torvel');
    await d.type(page, h.scriptTokens('enter'));
    await d.settle(page);
    assert.deepEqual((await audio(page)).slice(2), ['start square 500', 'stop']);
    await d.assertClean(page);
    await page.close();
});

test('a tone lasts from Sound to NoSound: the start-up tone sounds for its 80 ms', async () => {
    const page = await d.openGame(shared, '?log', { init: recordAudio });
    const [on, off] = await page.evaluate(() => [window.lastStart, window.lastStop]);
    assert.ok(off - on >= 79, `the tone sounded ${off - on} ms`);
    await d.assertClean(page);
    await page.close();
});

test('the context runs through the silences between tones, and is suspended after seconds of silence', async () => {
    const page = await d.openGame(shared, '?log', { init: recordAudio });
    await d.type(page, h.scriptTokens('enter'));  // a piece chosen: 500 Hz, some time after the start-up tone
    await d.settle(page);
    assert.deepEqual(await audio(page), ['start square 600', 'stop', 'start square 500', 'stop']);
    const switches = await page.evaluate(() => window.switches.map(([what]) => what));
    assert.equal(switches.at(-1), 'resume', `switches ${switches}`);
    assert.equal(switches.filter((what) => what === 'resume').length, 1, 'resumed again between the tones');
    await waitSuspended(page);
    const [stopped, suspended] = await page.evaluate(() => [window.lastStop, window.switches.at(-1)]);
    assert.equal(suspended[0], 'suspend');
    assert.ok(suspended[1] - stopped >= 1900, `suspended ${suspended[1] - stopped} ms after the last tone`);
    await d.assertClean(page);
    await page.close();
});

// Contexts that cannot be switched: the game plays on, the person is told
// once, and the speaker does not ask again and again.
test('a closed audio context: the game plays on and the line says there is no sound', async () => {
    const page = await d.openGame(shared, '?log&fast', { init: recordAudio });
    await page.evaluate(() => window.contexts[0].close());
    const asked = await page.evaluate(() => window.switches.length);
    await d.type(page, h.scriptTokens('enter'));  // a piece chosen: a tone
    await d.settle(page);
    assert.equal(await page.text('#line'), 'no sound: the browser closed the audio output');
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.ok(await page.evaluate((n) => window.switches.length - n, asked) <= 1, 'asked the closed context again and again');
    h.assertSameLog(await d.pageLog(page), h.runnerResult(['enter']).lines);
    await d.assertClean(page);
    await page.close();
});

test('a context the system holds interrupted: the person is told, and it is not asked again and again', async () => {
    const interrupting = () => {
        const Context = window.AudioContext;
        window.AudioContext = class extends Context {
            get state() {
                return window.interrupted ? 'interrupted' : super.state;
            }
            resume() {
                window.resumes = (window.resumes || 0) + 1;
                return window.interrupted ? Promise.resolve() : super.resume();
            }
        };
    };
    const held = await d.openGame(shared, '?log&fast', { init: interrupting });
    await held.evaluate(() => { window.interrupted = true; window.resumes = 0; });
    await d.type(held, h.scriptTokens('enter'));
    await d.settle(held);
    await held.waitForFunction(() => document.getElementById('line').textContent.includes('no sound'), null, { timeout: 5000 });
    assert.equal(await held.text('#line'), 'no sound: the audio output is interrupted');
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.ok(await held.evaluate(() => window.resumes) <= 2, 'asked the held context again and again');
    await d.assertClean(held);
    await held.close();
});
