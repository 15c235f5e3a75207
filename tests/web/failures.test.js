// The page when something fails: a program that does not load, one that
// loads but cannot start, and a browser that refuses offline play. Each is
// told on the page; the last does not keep the game from being played.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const d = require('./driver.js');
const h = require('./harness.js');

const shared = d.sharedSite();

// withSite serves the site with torvel.wasm replaced by `wasm`, and opens a
// page for `body`.
async function withSite(wasm, body) {
    const server = await d.serve();
    server.broken('torvel.wasm', wasm);
    try {
        const page = await shared.browser.open();
        await body(page, server);
        await page.close();
    } finally {
        await server.close();
    }
}

// A valid WebAssembly module that asks for a function the page does not give.
const Unlinkable = Buffer.from([0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00,
    0x01, 0x04, 0x01, 0x60, 0x00, 0x00,
    0x02, 0x08, 0x01, 0x01, 0x61, 0x02, 0x7a, 0x7a, 0x00, 0x00]);

test('a program cut short is not loaded, and the page says so', async () => {
    const cut = fs.readFileSync(path.join(h.Site, 'torvel.wasm')).subarray(0, 1000);
    await withSite(cut, async (page, server) => {
        await page.goto(`${server.url}?log&fast`);
        await page.waitForFunction(() => document.getElementById('notice').textContent.startsWith('Torvel could not be loaded: '),
            null, { timeout: 20000, failing: true });
        assert.equal(await page.evaluate(() => window.torvelState), 'loading');
    });
});

test('a program that cannot start ends the game with a notice, not a page left running', async () => {
    await withSite(Unlinkable, async (page, server) => {
        await page.goto(`${server.url}?log&fast`);
        await d.waitForState(page, 'ready');
        await page.key('Space');
        await page.waitForFunction(() => window.torvelState === 'ended', null, { failing: true });
        const notice = await page.text('#notice-text');
        assert.ok(notice.startsWith('The game has ended: the program could not start: '), notice);
        assert.ok(await page.visible('#notice'));
    });
});

test('a browser that refuses offline play still plays, and the line says why', async () => {
    const page = await d.open(shared, '?log&fast', {
        init: () => {
            Object.defineProperty(Navigator.prototype, 'serviceWorker', {
                get: () => { throw new DOMException('The operation is insecure.', 'SecurityError'); },
            });
        },
    });
    assert.equal(await page.text('#line'), 'no offline play: The operation is insecure.');
    await page.key('Space');
    await d.waitForState(page, 'waiting');
    const moves = h.scriptTokens('right right right right enter up up enter');
    await d.type(page, moves);
    await d.settle(page);
    h.assertSameLog(await d.pageLog(page), h.runnerResult(moves).lines);
    await d.assertClean(page);
    await page.close();
});
