// Nothing of the page is cut, at the sizes people have: phones upright and on
// their side, a tablet, a laptop, a laptop's browser zoomed to 200 % and a
// small window with a mouse. With a game under way, its moves listed and a
// refused file's notice showing, every text of the page lies inside the box
// that holds it and inside the viewport, unless it is in a box that
// scrolls; the moves list shows its last move, and no move is broken over
// two lines. A phone's squares are at least 44 CSS pixels, and a tablet's
// board takes at least 80 % of its shorter side. In each engine, with what
// it cannot show skipped with the reason.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const d = require('./driver.js');
const h = require('./harness.js');

const shared = d.sharedSite();

const Sizes = [
    { name: 'a small phone upright', width: 360, height: 640, ratio: 3, touch: true, phone: true },
    { name: 'a phone upright', width: 375, height: 667, ratio: 2, touch: true, phone: true },
    { name: 'a tall phone upright', width: 390, height: 844, ratio: 3, touch: true, phone: true },
    { name: 'a small phone on its side', width: 640, height: 360, ratio: 3, touch: true, phone: true },
    { name: 'a phone on its side', width: 844, height: 390, ratio: 3, touch: true, phone: true },
    { name: 'a tablet upright', width: 820, height: 1180, ratio: 2, touch: true, tablet: true },
    { name: 'a tablet on its side', width: 1180, height: 820, ratio: 2, touch: true, tablet: true },
    { name: 'a laptop', width: 1366, height: 657, ratio: 1 },
    { name: 'a laptop at 200 % zoom', width: 683, height: 328, ratio: 2 },
    { name: 'a laptop at 150 % zoom', width: 910, height: 438, ratio: 1.5 },
    { name: 'a 1080p display at 200 % zoom', width: 960, height: 477, ratio: 2 },
    { name: 'a small window with a mouse', width: 844, height: 390, ratio: 1 },
];

// Two moves, so that the list has lines to show.
const Moves = h.scriptTokens('right right right right enter up up enter left down down enter up up enter');

function unable(size) {
    if (!Number.isInteger(size.ratio) && d.cannot('fractionalRatio')) return d.cannot('fractionalRatio');
    if (size.width < 447 && d.cannot('narrow')) return d.cannot('narrow');
    return false;
}

// cutTexts gives, for every text of the stage that is shown, where it is
// cut: outside the viewport, its button or a box that clips it (one that
// does not scroll). A box that scrolls may hide what it holds.
function cutTexts() {
    const cut = [];
    const at = (r) => `${Math.round(r.left)},${Math.round(r.top)} ${Math.round(r.width)}x${Math.round(r.height)}`;
    const inside = (a, b) => a.left >= b.left - 0.5 && a.right <= b.right + 0.5 && a.top >= b.top - 0.5 &&
        a.bottom <= b.bottom + 0.5;
    const viewport = { left: 0, top: 0, right: innerWidth, bottom: innerHeight };
    const walker = document.createTreeWalker(document.getElementById('stage'), NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node !== null; node = walker.nextNode()) {
        const element = node.parentElement;
        if (node.textContent.trim() === '' || element.closest('.unseen, [hidden]') || element.getClientRects().length === 0) {
            continue;
        }
        const range = document.createRange();
        range.selectNodeContents(node);
        const text = range.getBoundingClientRect();
        const what = `"${node.textContent.trim().slice(0, 40)}"`;
        let scrolled = false;
        for (let box = element; box !== null && box !== document.body; box = box.parentElement) {
            const overflow = getComputedStyle(box).overflowY;
            if (overflow === 'auto' || overflow === 'scroll') {
                scrolled = true;
                break;
            }
            if ((box.tagName === 'BUTTON' || overflow !== 'visible') && !inside(text, box.getBoundingClientRect())) {
                cut.push(`${what} at ${at(text)} outside ${box.id || box.tagName} at ${at(box.getBoundingClientRect())}`);
            }
        }
        if (!scrolled && !inside(text, viewport)) cut.push(`${what} at ${at(text)} outside the viewport`);
    }
    return cut;
}

// movesShown: the list's lines broken inside a move, and whether its last
// move is in view in its box.
function movesShown() {
    const box = document.getElementById('played').getBoundingClientRect();
    const moves = [...document.querySelectorAll('#moves .move')];
    const broken = moves.filter((move) => move.getClientRects().length > 1).map((move) => move.textContent);
    const last = moves.at(-1).getBoundingClientRect();
    const within = (b) => last.top >= b.top - 0.5 && last.bottom <= b.bottom + 0.5 && last.height > 0;
    return { broken, lastInView: within(box) && within({ top: 0, bottom: innerHeight }) };
}

// A file the program refuses, dropped on the page: its notice shows.
function dropBadFile() {
    const data = new DataTransfer();
    data.items.add(new File(['right\nrigth banana\n'], 'game.torvel', { type: 'text/plain' }));
    document.getElementById('stage').dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
}

for (const size of Sizes) {
    const touch = size.touch && !d.cannot('touch');
    const title = `${size.name} (${size.width} x ${size.height} at ${size.ratio}${size.touch && !touch ? ', without touch' : ''})`;
    test(`${title}: no text cut, the last move in view, none broken`, { skip: unable(size) }, async () => {
        const page = await d.openGame(shared, '?log&fast', { viewport: { width: size.width, height: size.height },
            ratio: size.ratio, touch });
        await d.type(page, Moves);
        await d.settle(page);
        await page.evaluate(dropBadFile);
        await page.waitForFunction(() => document.getElementById('line').textContent.includes('not a game'));
        // The list scrolls to its last move at the next frame.
        await page.waitForFunction(() => new Promise((resolve) => requestAnimationFrame(() => resolve(true))));
        assert.deepEqual(await page.evaluate(cutTexts), []);
        const moves = await page.evaluate(movesShown);
        assert.deepEqual(moves.broken, []);
        assert.ok(moves.lastInView, 'the last move in view');
        // The notice over the picture, at the end, also inside its box.
        await page.key('Escape');
        await d.waitForState(page, 'ended');
        assert.deepEqual(await page.evaluate(cutTexts), []);
        await d.assertClean(page);
        await page.close();
    });
}

// The size of a square and of the squares together, in CSS pixels.
function squares() {
    const a1 = window.torvelPointOf(30, 449), b1 = window.torvelPointOf(70, 449), h8 = window.torvelPointOf(349, 130);
    return { square: b1.x - a1.x, board: h8.x - a1.x + (b1.x - a1.x) / 40 };
}

for (const size of Sizes.filter((s) => s.phone || s.tablet)) {
    const touch = size.touch && !d.cannot('touch');
    const skip = unable(size) || (!touch && 'a phone\'s or tablet\'s layout is for a touch screen');
    test(`${size.name} (${size.width} x ${size.height}): ${size.phone ? 'squares of at least 44 CSS pixels'
        : 'the board at least 80 % of the shorter side'}`, { skip }, async () => {
        const page = await d.open(shared, '?fast', { viewport: { width: size.width, height: size.height },
            ratio: size.ratio, touch });
        const { square, board } = await page.evaluate(squares);
        if (size.phone) assert.ok(square >= 44, `squares of ${square} CSS pixels`);
        if (size.tablet) {
            const shorter = Math.min(size.width, size.height);
            assert.ok(board >= 0.8 * shorter, `a board of ${board} of ${shorter} CSS pixels`);
        }
        // The files and ranks are named on the squares where the game's own are not shown.
        const named = await page.evaluate(() => !document.getElementById('names').hidden);
        const ownShown = await page.evaluate(() => window.torvelPointOf(40, 460) !== null);
        assert.ok(named !== ownShown, `names written ${named}, the game's own shown ${ownShown}`);
        await d.assertClean(page);
        await page.close();
    });
}
