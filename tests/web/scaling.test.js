// The screen on the page with the setting for whole multiples only (?whole):
// the canvas keeps the game's 640 x 480 pixels, and only its CSS size
// changes, to whole multiples of the display's real pixels. What the browser
// shows is then each game pixel as a sharp square of real pixels, centred on
// black, re-fitted when the window changes. (fit.test.js: the other sizes.)
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { PNG } = require('pngjs');
const d = require('./driver.js');
const h = require('./harness.js');

const shared = d.sharedSite();

// Window sizes (CSS pixels) and real pixels per CSS pixel, and the whole
// number of real pixels per game pixel the page should choose.
const Sizes = [
    { width: 800, height: 600, ratio: 1, scale: 1 },
    { width: 1400, height: 1100, ratio: 1, scale: 2 },
    { width: 2000, height: 1560, ratio: 1, scale: 3 },
    { width: 800, height: 600, ratio: 2, scale: 2 },  // a high-density display
];

// shownScreen checks the canvas and what the browser shows of it at `size`.
async function shownScreen(page, size, expected) {
    const box = await page.evaluate(() => {
        const canvas = document.getElementById('screen');
        const r = canvas.getBoundingClientRect();
        return { width: canvas.width, height: canvas.height, x: r.x, y: r.y, cssWidth: r.width, cssHeight: r.height };
    });
    assert.deepEqual([box.width, box.height], [h.Width, h.Height]);
    assert.deepEqual([box.cssWidth, box.cssHeight], [h.Width * size.scale / size.ratio, h.Height * size.scale / size.ratio]);
    assert.equal(h.differentPixels(await d.canvasPixels(page), expected), 0);

    // The whole window as the browser shows it, in real pixels.
    const shot = PNG.sync.read(await page.screenshot());
    const left = box.x * size.ratio, top = box.y * size.ratio;
    assert.ok(Number.isInteger(left) && Number.isInteger(top), `placed at ${left}, ${top}`);
    const inside = Buffer.alloc(h.Width * size.scale * h.Height * size.scale * 4);
    for (let y = 0; y < h.Height * size.scale; ++y) {
        shot.data.copy(inside, y * h.Width * size.scale * 4, ((top + y) * shot.width + left) * 4,
            ((top + y) * shot.width + left + h.Width * size.scale) * 4);
    }
    assert.equal(h.differentPixels(inside, expected, size.scale), 0, 'the screen as shown');
    // Centred: the margins differ by at most one real pixel, and they are black.
    const right = shot.width - left - h.Width * size.scale;
    assert.ok(Math.abs(left - right) <= size.ratio, `margins ${left} and ${right}`);
    for (const [x, y] of [[left - 1, top + 10], [left + h.Width * size.scale, top + 10], [left + 10, top - 1]]) {
        if (x < 0 || y < 0 || x >= shot.width) continue;
        const at = (y * shot.width + x) * 4;
        assert.deepEqual([...shot.data.subarray(at, at + 3)], [0, 0, 0], `the border at ${x}, ${y}`);
    }
}

for (const size of Sizes) {
    test(`${size.width} x ${size.height} at ${size.ratio} real pixels per CSS pixel: ${size.scale}x, exact`, async () => {
        const tokens = h.scriptTokens('right right right right enter up up enter');
        const expected = h.runnerResult(tokens).pixels;
        const page = await d.openGame(shared, '?log&fast&whole', {
            viewport: { width: size.width, height: size.height }, ratio: size.ratio,
        });
        await d.type(page, tokens);
        await d.settle(page);
        await shownScreen(page, size, expected);
        await d.assertClean(page);
        await page.close();
    });
}

test('the screen is re-fitted when the window changes size', async () => {
    const expected = h.runnerResult([]).pixels;
    const page = await d.openGame(shared, '?log&fast&whole', {
        viewport: { width: 800, height: 600 },
    });
    await shownScreen(page, Sizes[0], expected);
    await page.setViewport(1400, 1100);
    await page.waitForFunction(() => document.getElementById('screen').getBoundingClientRect().width === 1280);
    await shownScreen(page, Sizes[1], expected);
    // Too small for one real pixel a game pixel: all of the screen, shrunk.
    // (WebKitGTK's MiniBrowser is at least 447 CSS pixels wide.)
    await page.setViewport(500, 400);
    await page.waitForFunction(() => document.getElementById('screen').getBoundingClientRect().width < 640);
    const box = await page.evaluate(() => {
        const r = document.getElementById('screen').getBoundingClientRect();
        return [r.x >= 0, r.y >= 0, r.right <= innerWidth, Math.abs(r.width / r.height - 4 / 3) < 0.01];
    });
    assert.deepEqual(box, [true, true, true, true]);
    await d.assertClean(page);
    await page.close();
});
