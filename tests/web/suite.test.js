// The driver itself, in the engine it is run with: game1 played there gives
// tests/data/game1.log and the runner's screen, on the canvas and as the
// browser shows it; a page broken on purpose fails with a one-line reason.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const { PNG } = require('pngjs');
const d = require('./driver.js');
const h = require('./harness.js');

const shared = d.sharedSite();

test(`game1 in ${d.Engine} gives tests/data/game1.log and the runner's screen`, async () => {
    const tokens = h.readScript('game1.script');
    const log = fs.readFileSync(path.join(h.Data, 'game1.log'), 'utf8').trimEnd().split('\n');
    assert.equal(tokens.at(-1), 'esc');
    const page = await d.openGame(shared, '?log&fast', { viewport: { width: 800, height: 600 } });
    await d.type(page, tokens.slice(0, -1));
    await d.settle(page);
    const screen = h.runnerResult(tokens.slice(0, -1)).pixels;
    // The screen as the browser shows it (before Esc, which puts a notice
    // over it): cut from the viewport's screenshot.
    const shot = PNG.sync.read(await page.screenshot());
    assert.deepEqual([shot.width, shot.height], [800, 600]);
    const box = await page.box('#screen');
    const shown = Buffer.alloc(h.Width * h.Height * 4);
    for (let y = 0; y < h.Height; ++y) {
        const from = ((box.y + y) * shot.width + box.x) * 4;
        shot.data.copy(shown, y * h.Width * 4, from, from + h.Width * 4);
    }
    assert.equal(h.differentPixels(shown, screen), 0, 'the screen shown');
    await d.type(page, ['esc']);
    await d.settle(page);
    h.assertSameLog(await d.pageLog(page), log);
    assert.equal(h.differentPixels(await d.canvasPixels(page), h.runnerResult(tokens).pixels), 0, 'the canvas');
    await d.assertClean(page);
    await page.close();
});

// What breaks the page, and the reason the driver must give.
const Broken = [
    {
        name: 'torvel.wasm missing',
        breaks: (server) => server.broken('torvel.wasm', null),
        reason: /^the page failed: Torvel could not be loaded: torvel\.wasm: 404/,
        run: (page) => d.waitForState(page, 'ready', 10000),
    },
    {
        name: 'an exception thrown at Esc',
        init: () => addEventListener('keydown', (event) => {
            if (event.key === 'Escape') throw new Error('broken on purpose at Esc');
        }, true),
        reason: /^the page failed: .*broken on purpose at Esc$/,
        run: async (page) => {
            await d.waitForState(page, 'ready');
            await page.key('Space');
            await d.waitForState(page, 'waiting');
            await page.key('Escape');
            await d.settle(page);
        },
    },
];

for (const c of Broken) {
    test(`a page broken on purpose fails with a one-line reason: ${c.name}`, async () => {
        const server = await d.serve();
        try {
            c.breaks?.(server);
            server.init = c.init || null;
            const page = await shared.browser.open();
            await page.goto(`${server.url}?log&fast`);
            await assert.rejects(c.run(page), (error) => {
                assert.match(error.message, c.reason);
                assert.ok(!error.message.includes('\n'), `more than one line: ${error.message}`);
                return true;
            });
            await page.close();
        } finally {
            await server.close();
        }
    });
}
