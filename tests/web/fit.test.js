// The page fills the screens people have: a maximised browser on a 1080p
// monitor, laptops and displays at 1.25, 1.5, 1.75 and 2 real pixels per
// CSS pixel, phones upright and on their side (3 real pixels, touch). On each, the picture is as large
// as there is room for, on whole real pixels; what a screenshot shows at the
// centre of every shown game pixel of the board and the panel is the
// runner's colour (blended toward a neighbour's only where the colour
// changes); a phone's squares are at least 44 CSS pixels and taps near a
// square's edge land on it; the buttons are in reach and do what the keys
// do; the notices are next to the board, in fullscreen too. And the canvas
// gets one update of the changed rows for a turn, not a whole picture for
// each time the game shows one. In each engine, with what it cannot do
// skipped with the reason.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { PNG } = require('pngjs');
const d = require('./driver.js');
const h = require('./harness.js');

const shared = d.sharedSite();

const Screens = [
    { name: 'a maximised 1080p browser', width: 1920, height: 955, ratio: 1 },
    { name: 'a laptop', width: 1366, height: 657, ratio: 1 },
    { name: 'a laptop at 125 %', width: 1536, height: 730, ratio: 1.25 },
    { name: 'a 1080p display at 150 %', width: 1280, height: 593, ratio: 1.5 },
    { name: 'a 1080p display at 175 %', width: 1097, height: 541, ratio: 1.75 },
    { name: 'a 2560 x 1600 laptop at 200 %', width: 1280, height: 705, ratio: 2 },
    { name: 'a phone upright', width: 390, height: 844, ratio: 3, touch: true },
    { name: 'a phone on its side', width: 844, height: 390, ratio: 3, touch: true },
    { name: 'a handheld\'s screen', width: 1280, height: 800, ratio: 1, touch: true },
];

// The board's squares and frame with the labels, and the panel: what a
// phone must show (game pixels, right and bottom edges excluded).
const BoardArea = { x: 25, y: 125, right: 371, bottom: 467 };
const PanelArea = { x: 400, y: 140, right: 621, bottom: 451 };

// options gives the driver's page options for `screen`: touch only where
// the engine can emulate it (see unable).
function options(screen) {
    return {
        viewport: { width: screen.width, height: screen.height }, ratio: screen.ratio,
        touch: !!screen.touch && !d.cannot('touch'),
    };
}

// unable gives the reason this engine cannot show `screen`, or false.
function unable(screen) {
    if (!Number.isInteger(screen.ratio) && d.cannot('fractionalRatio')) return d.cannot('fractionalRatio');
    if (screen.width < 447 && d.cannot('narrow')) return d.cannot('narrow');
    return false;
}

// withoutTouch names, in a test's title, a phone shown without touch
// (its layout is the same: the board and the panel apart).
function withoutTouch(screen) {
    return screen.touch && d.cannot('touch') && !unable(screen) ? ` (without touch: ${d.cannot('touch')})` : '';
}

// shownAt gives, for every game pixel, the real pixel of the page's
// screenshot at its centre (x and y), or -1 where it is not shown.
async function shownAt(page, ratio) {
    const encoded = await page.evaluate((r) => {
        const at = new Int16Array(640 * 480 * 2);
        for (let y = 0; y < 480; ++y) {
            for (let x = 0; x < 640; ++x) {
                const point = window.torvelPointOf(x, y);
                const i = (y * 640 + x) * 2;
                at[i] = point === null ? -1 : Math.floor(point.x * r);
                at[i + 1] = point === null ? -1 : Math.floor(point.y * r);
            }
        }
        const bytes = new Uint8Array(at.buffer);
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        return btoa(text);
    }, ratio);
    const bytes = Buffer.from(encoded, 'base64');
    return new Int16Array(bytes.buffer, bytes.byteOffset, bytes.length / 2);
}

// wrongColours counts the shown game pixels whose colour in `shot` is not
// theirs: exactly theirs where their neighbours have the same colour, and
// at least half theirs (toward a neighbour's) where the colour changes.
function wrongColours(shot, at, expected) {
    const wrong = [];
    const colour = (x, y) => expected.subarray((y * 640 + x) * 4, (y * 640 + x) * 4 + 3);
    for (let y = 0; y < 480; ++y) {
        for (let x = 0; x < 640; ++x) {
            const sx = at[(y * 640 + x) * 2], sy = at[(y * 640 + x) * 2 + 1];
            if (sx < 0) continue;
            const own = colour(x, y);
            const s = (sy * shot.width + sx) * 4;
            for (let c = 0; c < 3; ++c) {
                let spread = 0;
                for (let dy = -1; dy <= 1; ++dy) {
                    for (let dx = -1; dx <= 1; ++dx) {
                        const nx = Math.min(Math.max(x + dx, 0), 639), ny = Math.min(Math.max(y + dy, 0), 479);
                        spread = Math.max(spread, Math.abs(colour(nx, ny)[c] - own[c]));
                    }
                }
                const off = Math.abs(shot.data[s + c] - own[c]);
                if (spread === 0 ? off !== 0 : off > spread / 2 + 1) {
                    wrong.push(`${x},${y}: ${[...shot.data.subarray(s, s + 3)]} for ${[...own]}`);
                    break;
                }
            }
        }
    }
    return wrong;
}

// shownBoxes gives the boxes (CSS pixels) of what shows the picture, with
// their canvases' sizes.
function shownBoxes(page) {
    return page.evaluate(() => [...document.querySelectorAll('#screen:not(.beneath), canvas.view:not([hidden])')]
        .map((e) => {
            const r = e.getBoundingClientRect();
            return { id: e.id || 'view', left: r.left, top: r.top, width: r.width, height: r.height, pixels: [e.width, e.height] };
        }));
}

// span gives the size (CSS pixels) of `count` game pixels along x or y
// from (x, y), as shown.
async function span(page, x, y, dx, dy) {
    return page.evaluate(([x0, y0, x1, y1]) => {
        const a = window.torvelPointOf(x0, y0), b = window.torvelPointOf(x1, y1);
        return Math.hypot(b.x - a.x, b.y - a.y);
    }, [x, y, x + dx, y + dy]);
}

const Moves = h.scriptTokens('right right right right enter up up enter');  // e2-e4 and the answer

for (const screen of Screens) {
    test(`${screen.name} (${screen.width} x ${screen.height}, ${screen.ratio}): large, sharp, every pixel its colour` +
        withoutTouch(screen), { skip: unable(screen) }, async () => {
        const expected = h.runnerResult(Moves).pixels;
        const page = await d.openGame(shared, '?log&fast', options(screen));
        await d.type(page, Moves);
        await d.settle(page);
        assert.equal(h.differentPixels(await d.canvasPixels(page), expected), 0, 'the game\'s own pixels');

        const fit = Math.min(screen.width / 640, screen.height / 480);
        if (screen.touch) {
            // A square, across and down, at least a finger's width.
            for (const [dx, dy] of [[40, 0], [0, 40]]) {
                const size = await span(page, 30, 130, dx, dy);
                assert.ok(size >= 44, `a square is ${size.toFixed(1)} CSS pixels`);
            }
            // The panel's texts at least at their own size: a CSS pixel or
            // more a game pixel.
            for (const [dx, dy] of [[220, 0], [0, 310]]) {
                const size = await span(page, 400, 140, dx, dy);
                assert.ok(size >= Math.max(dx, dy), `the panel: ${size.toFixed(1)} CSS pixels for ${dx + dy}`);
            }
        } else {
            const shown = (await span(page, 0, 0, 639, 0)) * 640 / 639;
            assert.ok(shown >= 0.9 * fit * 640, `${shown.toFixed(0)} CSS pixels wide of ${(fit * 640).toFixed(0)}`);
        }

        // Placed on whole real pixels (as near as the browser's layout units
        // of 1/64 CSS pixel come), inside the window; a canvas of views has a
        // pixel for each real pixel.
        for (const box of await shownBoxes(page)) {
            for (const edge of [box.left, box.top, box.left + box.width, box.top + box.height]) {
                assert.ok(Math.abs(edge * screen.ratio - Math.round(edge * screen.ratio)) < 0.1, `${box.id} edge at ${edge}`);
            }
            assert.ok(box.left >= 0 && box.top >= 0 && box.left + box.width <= screen.width + 0.01 &&
                box.top + box.height <= screen.height + 0.01, `${box.id} inside the window`);
            if (box.id === 'view') {
                assert.deepEqual(box.pixels, [Math.round(box.width * screen.ratio), Math.round(box.height * screen.ratio)]);
            }
        }

        const at = await shownAt(page, screen.ratio);
        const shows = (area) => {
            for (let y = area.y; y < area.bottom; ++y) {
                for (let x = area.x; x < area.right; ++x) if (at[(y * 640 + x) * 2] < 0) return `${x},${y}`;
            }
            return 'all';
        };
        assert.equal(shows(BoardArea), 'all', 'the board');
        assert.equal(shows(PanelArea), 'all', 'the panel');
        // In real pixels: where the viewport ends inside one (730 CSS
        // pixels at 1.25), Chromium's screenshot has that pixel and
        // Firefox's leaves it out.
        const shot = PNG.sync.read(await page.screenshot());
        for (const [got, css] of [[shot.width, screen.width], [shot.height, screen.height]]) {
            assert.ok([Math.floor(css * screen.ratio), Math.ceil(css * screen.ratio)].includes(got),
                `a screenshot of ${got} real pixels for ${css} CSS pixels`);
        }
        const wrong = wrongColours(shot, at, expected);
        assert.deepEqual(wrong.slice(0, 10), [], `${wrong.length} game pixels not shown in their colour`);
        await d.assertClean(page);
        await page.close();
    });
}

test('re-fitted sharply when the window changes size, and back to a whole multiple', async () => {
    const expected = h.runnerResult(Moves).pixels;
    const page = await d.openGame(shared, '?log&fast', options(Screens[1]));
    await d.type(page, Moves);
    await d.settle(page);
    const width = () => page.evaluate(() => document.getElementById('screen').getBoundingClientRect().width);
    for (const [w, hh, times] of [[1920, 955, null], [1400, 1100, 2], [1366, 657, null]]) {
        const before = await width();
        await page.setViewport(w, hh);
        await page.waitForFunction((old) => document.getElementById('screen').getBoundingClientRect().width !== old, before);
        const shown = await width();
        const fit = Math.min(w / 640, hh / 480);
        assert.ok(shown >= 0.9 * fit * 640, `${w} x ${hh}: ${shown} CSS pixels wide`);
        // Where a whole multiple fills nearly all, it is #screen itself.
        const exact = await page.evaluate(() => !document.getElementById('screen').classList.contains('beneath'));
        assert.equal(exact ? shown / 640 : null, times);
        const shot = PNG.sync.read(await page.screenshot());
        const wrong = wrongColours(shot, await shownAt(page, 1), expected);
        assert.deepEqual(wrong.slice(0, 10), [], `${w} x ${hh}: ${wrong.length} game pixels not in their colour`);
    }
    await d.assertClean(page);
    await page.close();
});

// The squares' corners, 6 game pixels inside each edge: a press there
// lands on that square.
function inside(square, corner) {
    const c = h.squareCentre(square);
    const left = c.x - 20, top = c.y - 20;
    return { x: corner.includes('left') ? left + 6 : left + 33, y: corner.includes('top') ? top + 6 : top + 33 };
}

function squareOf(x, y) {
    if (x < 30 || x >= 350 || y < 130 || y >= 450) return null;
    return String.fromCharCode(97 + Math.floor((x - 30) / 40)) + String(8 - Math.floor((y - 130) / 40));
}

for (const screen of Screens.filter((s) => s.touch)) {
    test(`${screen.name}: taps 6 game pixels inside a square's edges land on it`,
        { skip: d.cannot('taps') || unable(screen) }, async () => {
        const page = await d.openGame(shared, '?log&fast', options(screen));
        const taps = [['e2', 'top left'], ['e4', 'bottom right'], ['g1', 'top right'], ['f3', 'bottom left']];
        for (const [square, corner] of taps) {
            const pixel = inside(square, corner);
            const point = await page.pointOf(pixel.x, pixel.y);
            await page.tap(point.x, point.y);
            await d.settle(page);
        }
        const log = await d.pageLog(page);
        const clicked = log.filter((l) => l.startsWith('click ')).map((l) => squareOf(...l.split(' ').slice(1).map(Number)));
        assert.deepEqual(clicked, taps.map(([square]) => square));
        const expected = h.runnerResult(taps.flatMap(([square]) => ['click', square]));
        h.assertSameLog(h.withoutClicks(log), h.withoutClicks(expected.lines));
        assert.equal(h.differentPixels(await d.canvasPixels(page), expected.pixels), 0);
        await d.assertClean(page);
        await page.close();
    });
}

// noticeNextToBoard checks that the notice line shows `text`, inside the
// window, and touches the board's or the picture's box (within 24 CSS px).
async function noticeNextToBoard(page, text) {
    const got = await page.evaluate(() => {
        const line = document.getElementById('line');
        const r = line.getBoundingClientRect();
        const shown = [...document.querySelectorAll('#screen:not(.beneath), canvas.view:not([hidden])')]
            .map((e) => e.getBoundingClientRect());
        const gap = Math.min(...shown.map((b) => Math.max(b.left - r.right, r.left - b.right, b.top - r.bottom, r.top - b.bottom, 0)));
        return {
            text: line.innerText, gap, visible: line.checkVisibility(),
            inside: r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight,
            fits: line.scrollHeight <= line.clientHeight + 1,
            fullscreen: document.fullscreenElement === null || document.fullscreenElement.contains(line),
        };
    });
    assert.equal(got.text, text);
    assert.ok(got.visible && got.inside && got.fits, JSON.stringify(got));
    assert.ok(got.gap <= 24, `the notice is ${got.gap} CSS pixels from the picture`);
    assert.ok(got.fullscreen, 'inside the fullscreen element');
}

// A refusal: e2 chosen, then d2 (a piece of one's own).
const Refused = h.scriptTokens('right right right right enter left enter');

for (const screen of [Screens[1], ...Screens.filter((s) => s.touch)]) {
    test(`${screen.name}: the notice of a refusal is next to the board, in fullscreen too${withoutTouch(screen)}`,
        { skip: unable(screen) }, async () => {
        const page = await d.openGame(shared, '?log&fast', options(screen));
        await d.type(page, Refused);
        await d.settle(page);
        await noticeNextToBoard(page, 'Cant Take your Own');
        await page.key('F11');
        await page.waitForFunction(() => document.fullscreenElement?.id === 'stage');
        await d.type(page, h.scriptTokens('enter right enter left enter'));  // given back, then refused again
        await d.settle(page);
        await noticeNextToBoard(page, 'Cant Take your Own');
        await d.assertClean(page);
        await page.close();
    });
}

// The buttons: on a touch screen tapped, and sized for a finger; on a
// laptop clicked (there they may be small).
const ButtonScreens = [...Screens.filter((s) => s.touch), Screens[1]];

for (const screen of ButtonScreens) {
    const skip = (screen.touch && d.cannot('taps')) || unable(screen);
    test(`${screen.name}: the buttons are in reach, named, and do what F2, Ctrl+M, F11 and Esc do`, { skip }, async () => {
        const page = await d.openGame(shared, '?log&fast', options(screen));
        const named = { 'New game': null, 'Take back': null, 'Sound': null, 'Full screen': null, 'End game': null,
            'Save game': null, 'Open game': null, 'Recent games': null };
        // The files' buttons name their keys, but on a touch screen.
        const coarse = await page.evaluate(() => matchMedia('(pointer: coarse)').matches);
        const keys = coarse ? {} : { 'Save game': ' (Ctrl+S)', 'Open game': ' (Ctrl+O)' };
        for (const name of Object.keys(named)) {
            const box = await page.button(name + (keys[name] ?? ''));
            if (screen.touch) assert.ok(box.width >= 44 && box.height >= 44, `${name}: ${box.width} x ${box.height}`);
            assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= screen.width && box.y + box.height <= screen.height,
                `${name} inside the window`);
            named[name] = box;
        }
        // A finger meant for Take back cannot reach New game: a button's width or more between them.
        const [a, b] = [named['New game'], named['Take back']];
        const apart = Math.hypot(Math.max(0, a.x - (b.x + b.width), b.x - (a.x + a.width)),
            Math.max(0, a.y - (b.y + b.height), b.y - (a.y + a.height)));
        assert.ok(apart >= 44, `New game ${apart} CSS pixels from Take back`);
        // At a whole CSS pixel inside the button's middle one: Firefox rounds.
        const press = (name) => {
            const box = named[name];
            const x = Math.floor(box.x + box.width / 2), y = Math.floor(box.y + box.height / 2);
            return screen.touch ? page.tap(x, y) : page.click(x, y);
        };

        await d.type(page, Moves);
        await d.settle(page);
        await press('New game');
        await page.waitForFunction(() => window.torvelLog.includes('newgame'));
        await d.settle(page);
        const startUp = h.runnerResult([]);
        assert.equal(h.differentPixels(await d.canvasPixels(page), startUp.pixels), 0, 'a fresh game');

        await press('Sound');
        assert.equal(await page.title(), 'Torvel (sound off)');
        assert.equal((await page.button('Sound')).pressed, 'false');
        await press('Sound');
        assert.equal(await page.title(), 'Torvel');
        assert.equal((await page.button('Sound')).pressed, 'true');

        await press('Full screen');
        await page.waitForFunction(() => document.fullscreenElement?.id === 'stage');
        // In fullscreen the stage fills the display, and the buttons move with it.
        named['Full screen'] = await page.button('Full screen');
        await press('Full screen');
        await page.waitForFunction(() => document.fullscreenElement === null);

        // The game still has the keys: the buttons gave the focus back.
        assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
        named['End game'] = await page.button('End game');
        await press('End game');
        await d.waitForState(page, 'ended');
        const log = await d.pageLog(page);
        assert.deepEqual(log.slice(-2), ['key 27', 'exit 0']);
        await d.assertClean(page);
        await page.close();
    });
}

test('the setting for whole pixels only: at once, kept for the next visit, and off again', async () => {
    const screen = Screens[1];
    const page = await d.openGame(shared, '?log&fast', options(screen));
    const size = () => page.evaluate(() => {
        const r = document.getElementById('screen').getBoundingClientRect();
        return [r.width, r.height, document.querySelectorAll('canvas.view:not([hidden])').length];
    });
    const click = async () => {
        const box = await page.button('Whole pixels');
        await page.click(Math.floor(box.x + box.width / 2), Math.floor(box.y + box.height / 2));
    };
    assert.deepEqual((await size())[2], 1, 'filled, sharply');
    await click();
    assert.equal((await page.button('Whole pixels')).pressed, 'true');
    assert.deepEqual(await size(), [640, 480, 0]);
    const startUp = h.runnerResult([]).pixels;
    assert.equal(h.differentPixels(await d.canvasPixels(page), startUp), 0);
    await page.reload();
    await d.waitForState(page, 'ready');
    assert.deepEqual(await size(), [640, 480, 0]);
    assert.equal((await page.button('Whole pixels')).pressed, 'true');
    await page.key('Space');
    await d.waitForState(page, 'waiting');
    await click();
    assert.equal((await page.button('Whole pixels')).pressed, 'false');
    assert.deepEqual((await size())[2], 1);
    assert.equal(h.differentPixels(await d.canvasPixels(page), startUp), 0);
    await d.assertClean(page);
    await page.close();
});

test('a turn is one canvas update of the rows it changed', async () => {
    const page = await d.openGame(shared, '?log&fast', {
        init: () => {
            window.updates = [];
            const put = CanvasRenderingContext2D.prototype.putImageData;
            CanvasRenderingContext2D.prototype.putImageData = function (...args) {
                window.updates.push(args.length > 3 ? args[6] : 480);
                return put.apply(this, args);
            };
        },
    });
    await d.type(page, Moves.slice(0, -1));
    await d.settle(page);
    const before = (await d.pageLog(page)).length;
    await page.evaluate(() => { window.updates.length = 0; });
    await page.key('Enter');  // e2-e4 played, and the computer's answer
    await d.settle(page);
    const updates = await page.evaluate(() => window.updates);
    // A picture is shown before each wait and before the next key read.
    const shown = (await d.pageLog(page)).slice(before).filter((l) => l.startsWith('delay ')).length + 1;
    assert.ok(shown >= 2, `${shown} pictures shown in the turn`);
    // With ?fast nothing waits: the turn's pictures all reach the canvas
    // before the next key is read, as one update of the rows they changed.
    assert.equal(updates.length, 1, `updates of ${updates} rows`);
    assert.ok(updates[0] < 480, `${updates[0]} rows`);
    await d.assertClean(page);
    await page.close();
});
