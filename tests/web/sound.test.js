// The page's tones: a square-wave oscillator at the exact frequency from each
// Sound to its NoSound, in the order of the log; none while the sound is
// off; the audio context suspended whenever the speaker is silent.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const d = require('./driver.js');
const h = require('./harness.js');

const shared = d.sharedSite();

// Records what the page's oscillators and audio contexts are told, in order.
function recordAudio() {
    window.audio = [];
    const start = OscillatorNode.prototype.start, stop = OscillatorNode.prototype.stop;
    OscillatorNode.prototype.start = function (...args) {
        window.audio.push(`start ${this.type} ${this.frequency.value}`);
        return start.apply(this, args);
    };
    OscillatorNode.prototype.stop = function (...args) {
        window.audio.push('stop');
        return stop.apply(this, args);
    };
    window.contexts = [];
    const Context = window.AudioContext;
    window.AudioContext = class extends Context {
        constructor(...args) {
            super(...args);
            window.contexts.push(this);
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
    const page = await d.openGame(shared, '?log', {
        init: () => {
            window.toneTimes = [];
            const start = OscillatorNode.prototype.start, stop = OscillatorNode.prototype.stop;
            OscillatorNode.prototype.start = function (...a) { window.toneTimes.push(performance.now()); return start.apply(this, a); };
            OscillatorNode.prototype.stop = function (...a) { window.toneTimes.push(performance.now()); return stop.apply(this, a); };
        },
    });
    const [on, off] = await page.evaluate(() => window.toneTimes);
    assert.ok(off - on >= 79, `the tone sounded ${off - on} ms`);
    await d.assertClean(page);
    await page.close();
});
