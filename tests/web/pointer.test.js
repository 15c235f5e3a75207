// Clicks and taps on the page's screen play as in the window: the page
// reports which pixel of the game's 640 x 480 screen was pressed, at every
// whole scale and pixel ratio (fit.test.js: the other layouts), and the game reads a press on a square as the
// cursor keys to it and Enter; a press beside the board is read and does
// nothing, one on the black around the screen is not read at all. A tap is
// one click, and neither scrolls nor zooms the page.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const d = require('./driver.js');
const h = require('./harness.js');

const shared = d.sharedSite();

// squareOf names the square holding a screen pixel, or null beside the board.
function squareOf(x, y) {
    if (x < 30 || x >= 350 || y < 130 || y >= 450) return null;
    return String.fromCharCode(97 + Math.floor((x - 30) / 40)) + String(8 - Math.floor((y - 130) / 40));
}

test('a click on e2, then on e4, plays e2-e4 as its keys do', async () => {
    const page = await d.openGame(shared);
    for (const square of ['e2', 'e4']) {
        const centre = h.squareCentre(square);
        const point = await page.pointAt(centre.x, centre.y);
        await page.click(point.x, point.y);
        await d.settle(page);
    }
    const keys = h.runnerResult(h.scriptTokens('right right right right enter up up enter'));
    const log = await d.pageLog(page);
    assert.deepEqual(log.filter((l) => l.startsWith('click ')), ['click 210 390', 'click 210 310']);
    h.assertSameLog(h.withoutClicks(log), keys.lines);
    assert.equal(h.differentPixels(await d.canvasPixels(page), keys.pixels), 0);
    await d.assertClean(page);
    await page.close();
});

// Pixels pressed: the corners of squares, the board's edges, the panel, the
// screen's corners. Each is read as that very pixel.
const Pressed = [
    [30, 410], [69, 449],    // a1's corners: the rook chosen, then given back
    [190, 370], [229, 369],  // e2's top-left corner, e3's bottom-right: e2-e3
    [310, 130], [349, 169],  // h8's corners
    [29, 300], [350, 300], [200, 129], [200, 450],  // just off the board
    [500, 200], [0, 0], [639, 479],  // the panel, the screen's corners
];

const Sizes = [
    { width: 800, height: 600, ratio: 1 },   // 1 real pixel a game pixel
    { width: 1400, height: 1100, ratio: 1 },  // 2
    { width: 2000, height: 1560, ratio: 1 },  // 3
    { width: 800, height: 600, ratio: 2 },   // 2, on a display of 2 real pixels a CSS pixel
    { width: 1000, height: 900, ratio: 1.5 },  // 3 real pixels: 1.5 CSS pixels a game pixel
];

for (const size of Sizes) {
    const skip = !Number.isInteger(size.ratio) && d.cannot('fractionalRatio');
    test(`presses at ${size.width} x ${size.height}, ${size.ratio} real pixels a CSS pixel, read as their pixels`, { skip }, async () => {
        const page = await d.openGame(shared, '?log&fast&whole', {
            viewport: { width: size.width, height: size.height }, ratio: size.ratio,
        });
        // Outside the canvas, on the black around it: nothing is read.
        await page.click(1, 1);
        for (const [x, y] of Pressed) {
            const point = await page.pointAt(x, y);
            await page.click(point.x, point.y);
            await d.settle(page);
        }
        const log = await d.pageLog(page);
        assert.deepEqual(log.filter((l) => l.startsWith('click ')), Pressed.map(([x, y]) => `click ${x} ${y}`));
        const tokens = Pressed.map(([x, y]) => squareOf(x, y)).filter(Boolean).flatMap((s) => ['click', s]);
        const expected = h.runnerResult(tokens);
        h.assertSameLog(h.withoutClicks(log), h.withoutClicks(expected.lines));
        assert.equal(h.differentPixels(await d.canvasPixels(page), expected.pixels), 0);
        await d.assertClean(page);
        await page.close();
    });
}

// Records the mouse and click events the canvas gets, and the page's zoom
// and scroll.
function recordPointer() {
    window.pointer = [];
    for (const type of ['pointerdown', 'mousedown', 'mouseup', 'click', 'dblclick']) {
        window.addEventListener(type, (event) => {
            if (event.target.id === 'screen') window.pointer.push(type);
        }, true);
    }
}

test('a tap is one click: e2, e4 tapped play e2-e4, and the page neither scrolls nor zooms', { skip: d.cannot('taps') }, async () => {
    const page = await d.openGame(shared, '?log&fast&whole', {
        viewport: { width: 800, height: 600 }, touch: true,
        init: recordPointer,
    });
    await page.evaluate(() => { window.pointer.length = 0; });
    for (const square of ['e2', 'e4', 'g1', 'g1']) {  // g1 twice, quickly: a double tap
        const centre = h.squareCentre(square);
        const point = await page.pointAt(centre.x, centre.y);
        await page.tap(point.x, point.y);
        if (square !== 'g1') await d.settle(page);
    }
    await d.settle(page);
    const log = await d.pageLog(page);
    assert.equal(log.filter((l) => l.startsWith('click ')).length, 4);
    const expected = h.runnerResult(h.scriptTokens('click e2 click e4 click g1 click g1'));
    h.assertSameLog(h.withoutClicks(log), h.withoutClicks(expected.lines));
    assert.equal(h.differentPixels(await d.canvasPixels(page), expected.pixels), 0);
    assert.deepEqual(await page.evaluate(() => window.pointer), Array(4).fill('pointerdown'),
        'no mouse events, clicks or double clicks made up after the taps');
    assert.deepEqual(await page.evaluate(() => [window.visualViewport.scale, window.scrollX, window.scrollY]), [1, 0, 0]);
    await d.assertClean(page);
    await page.close();
});

test('presses made while the computer thinks are read afterwards, in order, with the keys', async () => {
    const page = await d.openGame(shared, '?log');
    // e2-e4 by keys, then while the computer answers: a click on g1, keys up
    // and left, a click on f3.
    await d.type(page, h.scriptTokens('right right right right enter up up'));
    const g1 = await page.pointAt(h.squareCentre('g1').x, h.squareCentre('g1').y);
    const f3 = await page.pointAt(h.squareCentre('f3').x, h.squareCentre('f3').y);
    await page.burst(['Enter', g1, 'ArrowUp', 'ArrowLeft', f3], d.busy);
    await d.settle(page, 30000);
    const expected = h.runnerResult(h.scriptTokens('right right right right enter up up enter click g1 up left click f3'));
    h.assertSameLog(await d.pageLog(page), expected.lines);
    await d.assertClean(page);
    await page.close();
});
