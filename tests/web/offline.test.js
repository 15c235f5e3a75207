// The page offline: the first visit leaves every file of the site in the
// service worker's cache, so that with the network gone the page loads,
// starts the game and plays a move. A rebuilt site with one file changed is
// picked up on the next load: the page then runs the new build whole, the
// new build's cache holds exactly its files and the old cache is gone.
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { after, before, test } = require('node:test');
const d = require('./driver.js');
const h = require('./harness.js');

let browser;
before(async () => {
    browser = await d.launch();
});
after(async () => {
    await browser.close();
});

const FirstMove = h.scriptTokens('right right right right enter up up enter');

// siteFiles lists a site's files but its worker, as the worker lists them.
function siteFiles(root, folder = '') {
    return fs.readdirSync(path.join(root, folder), { withFileTypes: true }).flatMap((entry) => {
        const name = path.posix.join(folder, entry.name);
        return entry.isDirectory() ? siteFiles(root, name) : name === 'service-worker.js' ? [] : [name];
    }).sort();
}

// onSiteCopy runs `body` with a copy of the built site of its own, served,
// and a fresh page on it, all removed afterwards, so that a test may
// rebuild the site under the page.
async function onSiteCopy(body) {
    const root = fs.mkdtempSync(path.join(os.tmpdir(), 'torvel-site-'));
    fs.cpSync(h.Site, root, { recursive: true });
    const server = await d.serve(root);
    const page = await browser.open();
    try {
        await body({ root, server, page });
    } finally {
        await page.close();
        await server.close();
        fs.rmSync(root, { recursive: true, force: true });
    }
}

// writeWorker writes the site's service worker anew, as the build does.
function writeWorker(root) {
    execFileSync(process.env.TORVEL_CMAKE, [`-DSITE=${root}`,
        `-DTEMPLATE=${path.join(process.env.TORVEL_SOURCE, 'web/service-worker.js.in')}`,
        '-P', path.join(process.env.TORVEL_SOURCE, 'cmake/service_worker.cmake')]);
}

// firstVisit loads the page and waits until its worker has the site in its cache.
async function firstVisit(page, server) {
    await page.goto(`${server.url}?log&fast`);
    await d.waitForState(page, 'ready');
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
}

// cached: the caches and, for each file of the one cache, its bytes (base64).
function cached(page) {
    return page.evaluate(async () => {
        const names = await caches.keys();
        const files = {};
        if (names.length === 1) {
            const cache = await caches.open(names[0]);
            const site = new URL('./', location.href).href;
            for (const request of await cache.keys()) {
                const bytes = new Uint8Array(await (await cache.match(request)).arrayBuffer());
                let text = '';
                for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
                files[request.url.slice(site.length)] = btoa(text);
            }
        }
        return { names, files };
    });
}

// assertCacheHolds: the one cache holds every file of the site as `server` serves it.
function assertCacheHolds(cache, root, server) {
    assert.equal(cache.names.length, 1, `caches ${cache.names}`);
    assert.deepEqual(Object.keys(cache.files).sort(), siteFiles(root));
    for (const name of siteFiles(root)) {
        assert.ok(Buffer.from(cache.files[name], 'base64').equals(server.served(name)),
            `${name} in the cache is not the site's`);
    }
}

test('after a first visit the page starts and plays with the network gone', async () => {
    const server = await d.serve();
    const page = await browser.open();
    await firstVisit(page, server);
    assertCacheHolds(await cached(page), h.Site, server);

    server.offline = true;  // it refuses every request from now on
    const asked = server.requests();
    await page.reload();
    await d.waitForState(page, 'ready');
    await page.key('Space');
    await d.waitForState(page, 'waiting');
    await d.type(page, FirstMove);
    await d.settle(page);
    const expected = h.runnerResult(FirstMove);
    h.assertSameLog(await d.pageLog(page), expected.lines);
    assert.equal(h.differentPixels(await d.canvasPixels(page), expected.pixels), 0);
    // Nothing but the browser's check for a new worker, which fails.
    const worker = `${h.SubPath}service-worker.js`;
    assert.deepEqual(server.asked().slice(asked).filter((name) => name !== worker), [],
        'nothing of the site was asked of the server');
    await d.assertClean(page);
    await page.close();
    await server.close();
});

// The page's document, which holds its scripts, changed alone: a browser that
// kept the old build's document in a cache of its own would run it beside the
// new build's files.
test('a rebuilt site with its document changed is picked up on the next load, whole', async () => {
    await onSiteCopy(async ({ root, server, page }) => {
        await firstVisit(page, server);
        const oldCache = await cached(page);
        assertCacheHolds(oldCache, root, server);

        // The rebuild: the document changed (a script marks the page), and
        // the worker written anew as the build writes it.
        fs.appendFileSync(path.join(root, 'index.html'), '\n<script>window.torvelRebuilt = true;</script>\n');
        writeWorker(root);

        await page.reload();
        await page.waitForFunction(() => window.torvelRebuilt === true && window.torvelState === 'ready', null,
            { timeout: 20000 });
        const newCache = await cached(page);
        assertCacheHolds(newCache, root, server);
        assert.notEqual(newCache.names[0], oldCache.names[0]);
        // Every file the page runs came from the new cache.
        const loaded = await page.evaluate(() => performance.getEntriesByType('resource').map((e) => e.name));
        for (const url of loaded) {
            const name = url.slice(server.url.length);
            if (!siteFiles(root).includes(name)) continue;
            assert.ok(newCache.files[name], `${name} is not in the new cache`);
        }
        assert.equal(await page.evaluate(() => navigator.serviceWorker.controller.scriptURL),
            `${server.url}service-worker.js`);

        // And it plays.
        await page.key('Space');
        await d.waitForState(page, 'waiting');
        await d.type(page, FirstMove);
        await d.settle(page);
        h.assertSameLog(await d.pageLog(page), h.runnerResult(FirstMove).lines);
        await d.assertClean(page);
    });
});

test('a file that is not the build\'s keeps the new build out: the page goes on with the old one', async () => {
    await onSiteCopy(async ({ root, server, page }) => {
        await firstVisit(page, server);
        const oldCache = await cached(page);
        // A new worker is put on the site, but one file still is the old
        // build's (a site half copied): its hash is not the one listed.
        fs.appendFileSync(path.join(root, 'manifest.webmanifest'), '\n');
        writeWorker(root);
        fs.copyFileSync(path.join(h.Site, 'manifest.webmanifest'), path.join(root, 'manifest.webmanifest'));

        const askedBefore = server.asked().length;
        await page.reload();
        await d.waitForState(page, 'ready');
        // The new worker fetches the file, finds it is not the one listed, and
        // its install fails: it never takes over.
        const changed = `${h.SubPath}manifest.webmanifest`;
        for (const until = Date.now() + 20000; !server.asked().slice(askedBefore).includes(changed);) {
            assert.ok(Date.now() < until, 'the new worker never tried the changed file');
            await new Promise((resolve) => setTimeout(resolve, 50));
        }
        await page.waitForFunction(() => navigator.serviceWorker.getRegistration()
            .then((r) => r.installing === null && r.waiting === null), null, { timeout: 20000, polling: 100 });
        const after = await cached(page);
        assert.deepEqual(after.names, oldCache.names);
        assert.deepEqual(after.files, oldCache.files);
        await d.assertClean(page);
    });
});
