// The page as an app: its web app manifest parses, as JSON and for
// Chromium, which finds nothing against installing it; its icons are there
// at their sizes, and are the knight on g1 of the game's own start-up
// screen (the native torvel-headless's), scaled up; the page links it.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const { chromium } = require('playwright-core');
const { PNG } = require('pngjs');
const h = require('./harness.js');

const shared = h.sharedSite();

// The knight's cut: 32 x 32 pixels of square g1 (x 270..309, y 410..449)
// from (4, 6) on.
const CutLeft = 270 + 4, CutTop = 410 + 6, Cut = 32;

function manifest() {
    return JSON.parse(fs.readFileSync(path.join(h.Site, 'manifest.webmanifest'), 'utf8'));
}

test('the manifest holds what installing needs, relative to the site', () => {
    const m = manifest();
    assert.equal(m.name, 'Torvel');
    assert.equal(m.short_name, 'Torvel');
    assert.ok(m.description.length > 20);
    assert.deepEqual([m.start_url, m.scope, m.id], ['./', './', './']);
    assert.ok(['standalone', 'fullscreen'].includes(m.display));
    // From the game's palette: black, and the title banner's green.
    assert.deepEqual([m.background_color, m.theme_color], ['#000000', '#00aa00']);
    assert.deepEqual(m.icons.map((i) => [i.src, i.sizes, i.type, i.purpose]), [
        ['icons/torvel-192.png', '192x192', 'image/png', 'any'],
        ['icons/torvel-512.png', '512x512', 'image/png', 'any'],
        ['icons/torvel-maskable-512.png', '512x512', 'image/png', 'maskable'],
    ]);
});

test('the icons are the knight on g1 of the start-up screen, at their sizes', () => {
    const screen = h.runnerResult([]).pixels;
    const at = (pixels, width, x, y) => [...pixels.subarray((y * width + x) * 4, (y * width + x) * 4 + 3)].join(',');
    const ground = at(screen, h.Width, 270, 410);  // the square's plain colour
    for (const icon of manifest().icons) {
        const png = PNG.sync.read(fs.readFileSync(path.join(h.Site, icon.src)));
        const size = Number(icon.sizes.split('x')[0]);
        assert.deepEqual([png.width, png.height], [size, size], icon.src);
        // The maskable one: the cut at half the width, in the middle (its
        // corners inside the circle of four fifths of the width every mask keeps).
        const inner = icon.purpose === 'maskable' ? size / 2 : size;
        const margin = (size - inner) / 2, scale = inner / Cut;
        assert.ok(icon.purpose !== 'maskable' || Math.hypot(inner / 2, inner / 2) <= 0.4 * size);
        let wrong = 0, knight = 0;
        for (let y = 0; y < size; ++y) {
            for (let x = 0; x < size; ++x) {
                const cx = x - margin, cy = y - margin;
                const inside = cx >= 0 && cy >= 0 && cx < inner && cy < inner;
                const want = inside ? at(screen, h.Width, CutLeft + Math.floor(cx / scale), CutTop + Math.floor(cy / scale)) : ground;
                if (at(png.data, size, x, y) !== want) ++wrong;
                if (want !== ground) ++knight;
            }
        }
        assert.equal(wrong, 0, `${icon.src}: pixels other than the knight's`);
        assert.ok(knight > size * size / 20, `${icon.src}: the knight covers ${knight} pixels`);
    }
});

test('the page links the manifest, and Chromium parses it and finds nothing against installing', async () => {
    // A profile of its own: an incognito window (every other test's) cannot install.
    const profile = fs.mkdtempSync(path.join(require('node:os').tmpdir(), 'torvel-profile-'));
    const context = await chromium.launchPersistentContext(profile, {
        executablePath: process.env.TORVEL_CHROMIUM || '/usr/bin/chromium', args: ['--disable-gpu'],
    });
    const page = await context.newPage();
    const errors = h.watch(page);
    await page.goto(shared.server.url);
    await h.waitForState(page, 'ready');
    assert.equal(await page.evaluate(() => document.querySelector('link[rel="manifest"]').href),
        `${shared.server.url}manifest.webmanifest`);
    const cdp = await page.context().newCDPSession(page);
    const parsed = await cdp.send('Page.getAppManifest');
    assert.deepEqual(parsed.errors, []);
    assert.equal(parsed.url, `${shared.server.url}manifest.webmanifest`);
    assert.equal(JSON.parse(parsed.data).name, 'Torvel');
    // The browser's own checks, once the service worker runs.
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    assert.deepEqual(await cdp.send('Page.getInstallabilityErrors'), { installabilityErrors: [] });
    assert.deepEqual(errors, []);
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
});

// A first visit asks for every file at once. Once the service worker serves
// the page the scripts come from its cache and are not preloaded (WebKit would
// run a preloaded script of the old build after an update: the offline tests
// catch that in WebKit).
test('the page asks for every file it runs at once, and shows the knight as its favicon', async () => {
    const page = await shared.browser.newPage();
    const errors = h.watch(page);
    const preloads = () => page.evaluate(() => ({
        loaded: performance.getEntriesByType('resource').map((e) => e.name).filter((n) => /\.(js|wasm)$/.test(n)),
        preloaded: [...document.querySelectorAll('link[rel=modulepreload], link[rel=preload]')].map((l) => l.href),
        icon: document.querySelector('link[rel=icon]').href,
    }));
    await page.goto(`${shared.server.url}?log&fast`);
    await h.waitForState(page, 'ready');
    const { loaded, preloaded, icon } = await preloads();
    const worker = `${shared.server.url}service-worker.js`;
    const missing = loaded.filter((name) => name !== worker && !preloaded.includes(name));
    assert.deepEqual(missing, [], 'loaded but not preloaded');
    const wasm = `${shared.server.url}torvel.wasm`;
    assert.ok(loaded.includes(wasm));
    assert.ok(manifest().icons.some((i) => `${shared.server.url}${i.src}` === icon), icon);

    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await page.reload();
    await h.waitForState(page, 'ready');
    assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null));
    assert.deepEqual((await preloads()).preloaded, [wasm]);
    assert.deepEqual(errors, []);
    await page.close();
});

// On a touch screen the page names what to tap, and the buttons have no key
// names: those are for a keyboard.
test('on a touch screen the page says "Tap to play", and a tap plays; its notices name the buttons', async () => {
    const context = await shared.browser.newContext({ hasTouch: true, isMobile: true,
        viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 });
    const page = await context.newPage();
    const errors = h.watch(page);
    await page.goto(`${shared.server.url}?log&fast`);
    await h.waitForState(page, 'ready');
    assert.equal(await page.locator('#notice-text').innerText(), 'Tap to play');
    await page.touchscreen.tap(195, 300);
    await h.waitForState(page, 'waiting');
    // e2-e4, Ke1-e2, Ke2-e3, tapped: Black's queen takes the king on e3.
    for (const square of ['e2', 'e4', 'e1', 'e2', 'e2', 'e3']) {
        const [file, rank] = [square.charCodeAt(0) - 96, Number(square[1])];
        const point = await page.evaluate(([x, y]) => window.torvelPointOf(x, y), [40 * file + 10, 470 - 40 * rank]);
        await page.touchscreen.tap(point.x, point.y);
        await h.settle(page);
    }
    await page.waitForFunction(() => document.getElementById('line').textContent !== '');
    assert.equal(await page.locator('#line').innerText(), 'your king has been taken (tap New game)');
    assert.ok(await page.evaluate(() => [...document.querySelectorAll('#said p')].some(
        (p) => p.textContent === 'your king has been taken (tap New game)')));
    for (const name of ['Save game', 'Open game', 'New game']) {
        assert.equal(await page.getByRole('button', { name, exact: true }).count() >= 1, true, name);
    }
    await page.keyboard.press('Escape');
    await h.waitForState(page, 'ended');
    assert.equal(await page.locator('#notice-text').innerText(), 'The game has ended.');
    assert.ok(await page.getByRole('button', { name: 'Back to the game', exact: true }).isVisible());
    assert.deepEqual(errors, []);
    await context.close();
});
