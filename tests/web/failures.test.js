// The page when something fails: a program that does not load, one that
// loads but cannot start, and a browser that refuses offline play. Each is
// told on the page; the last does not keep the game from being played.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { test } = require('node:test');
const h = require('./harness.js');

const shared = h.sharedSite();

// withSite serves a copy of the site with `change(root)` made to it.
async function withSite(change, body) {
    const root = fs.mkdtempSync(path.join(os.tmpdir(), 'torvel-broken-'));
    fs.cpSync(h.Site, root, { recursive: true });
    change(root);
    const server = await h.serve(root);
    const context = await shared.browser.newContext();
    try {
        await body(await context.newPage(), server);
    } finally {
        await context.close();
        await server.close();
        fs.rmSync(root, { recursive: true, force: true });
    }
}

// A valid WebAssembly module that asks for a function the page does not give.
const Unlinkable = Buffer.from([0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00,
    0x01, 0x04, 0x01, 0x60, 0x00, 0x00,
    0x02, 0x08, 0x01, 0x01, 0x61, 0x02, 0x7a, 0x7a, 0x00, 0x00]);

test('a program cut short is not loaded, and the page says so', async () => {
    await withSite((root) => {
        const wasm = path.join(root, 'torvel.wasm');
        fs.writeFileSync(wasm, fs.readFileSync(wasm).subarray(0, 1000));
    }, async (page, server) => {
        await page.goto(`${server.url}?log&fast`);
        await page.waitForFunction(() => document.getElementById('notice').textContent.startsWith('Torvel could not be loaded: '),
            null, { timeout: 20000 });
        assert.equal(await page.evaluate(() => window.torvelState), 'loading');
    });
});

test('a program that cannot start ends the game with a notice, not a page left running', async () => {
    await withSite((root) => fs.writeFileSync(path.join(root, 'torvel.wasm'), Unlinkable), async (page, server) => {
        await page.goto(`${server.url}?log&fast`);
        await h.waitForState(page, 'ready');
        await page.keyboard.press('Space');
        await h.waitForState(page, 'ended');
        const notice = await page.locator('#notice').innerText();
        assert.ok(notice.startsWith('The game has ended: the program could not start: '), notice);
        assert.ok(await page.locator('#notice').isVisible());
    });
});

test('a browser that refuses offline play still plays, and the line says why', async () => {
    const page = await shared.browser.newPage();
    const errors = h.watch(page);
    await page.addInitScript(() => {
        Object.defineProperty(Navigator.prototype, 'serviceWorker', {
            get: () => { throw new DOMException('The operation is insecure.', 'SecurityError'); },
        });
    });
    await page.goto(`${shared.server.url}?log&fast`);
    await h.waitForState(page, 'ready');
    assert.equal(await page.locator('#line').innerText(), 'Torvel \u2014 no offline play: The operation is insecure.');
    await page.keyboard.press('Space');
    await h.waitForState(page, 'waiting');
    const moves = h.scriptTokens('right right right right enter up up enter');
    await h.type(page, moves);
    await h.settle(page);
    h.assertSameLog(await h.pageLog(page), h.runnerResult(moves).lines);
    assert.deepEqual(errors, []);
    await page.close();
});
