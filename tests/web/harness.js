// What the page's tests share: the built site served on 127.0.0.1 under a
// sub-path (so that only relative addresses work), Debian's Chromium driven
// by playwright-core, real key presses, and the native torvel-headless as the
// reference for the log and the screen.
//
// Environment (set by CTest): TORVEL_SITE the built site, TORVEL_HEADLESS the
// native runner, TORVEL_DATA tests/data, TORVEL_CHROMIUM the browser.
//
// The tests that run in every engine go through driver.js, which uses the
// references here; the Chromium-only tests use this file's browser as it is.
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { PNG } = require('pngjs');

function setting(name) {
    const value = process.env[name];
    if (!value) throw new Error(`${name} is not set (the tests are run by ctest)`);
    return value;
}

const Site = setting('TORVEL_SITE');
const Headless = setting('TORVEL_HEADLESS');
const Data = setting('TORVEL_DATA');
const Chromium = process.env.TORVEL_CHROMIUM || '/usr/bin/chromium';
const SubPath = '/games/torvel/';
const Width = 640, Height = 480;

const Types = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
    '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};

// serve serves the site at http://127.0.0.1:PORT/games/torvel/ on a free port.
// `requests` counts what it was asked for, `asked` lists the paths.
function serve(root = Site) {
    const asked = [];
    const server = http.createServer((request, response) => {
        asked.push(new URL(request.url, 'http://127.0.0.1').pathname);
        const url = new URL(request.url, 'http://127.0.0.1');
        let name = decodeURIComponent(url.pathname);
        if (!name.startsWith(SubPath) || name.includes('..')) {
            response.writeHead(404).end();
            return;
        }
        name = name.slice(SubPath.length) || 'index.html';
        fs.readFile(path.join(root, name), (error, body) => {
            if (error) {
                response.writeHead(404).end();
                return;
            }
            response.writeHead(200, { 'Content-Type': Types[path.extname(name)] || 'application/octet-stream' });
            response.end(body);
        });
    });
    return new Promise((resolve) => {
        server.listen(0, '127.0.0.1', () => resolve({
            url: `http://127.0.0.1:${server.address().port}${SubPath}`,
            requests: () => asked.length,
            asked: () => asked.slice(),
            close: () => new Promise((done) => server.close(done)),
        }));
    });
}

function launch() {
    return chromium.launch({ executablePath: Chromium, args: ['--disable-gpu'] });
}

// The page's own failures fail the test that sees them.
function watch(page) {
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    page.on('console', (message) => {
        if (message.type() === 'error') errors.push(message.text());
    });
    return errors;
}

// waitForState waits (bounded) until window.torvelState is one of `states`.
async function waitForState(page, states, timeout = 20000) {
    const wanted = Array.isArray(states) ? states : [states];
    await page.waitForFunction((names) => names.includes(window.torvelState), wanted, { timeout });
}

// The key names of a key script as the browser's keys.
const Keys = { up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight', enter: 'Enter', esc: 'Escape' };

// scriptTokens reads the tokens of a key script (comment lines left out).
function scriptTokens(text) {
    return text.split('\n').filter((line) => !line.trim().startsWith('#')).join(' ').split(/\s+/).filter(Boolean);
}

function readScript(name) {
    return scriptTokens(fs.readFileSync(path.join(Data, name), 'utf8'));
}

// keyOf gives the browser key of a token: a name, or a printable character's code.
function keyOf(token) {
    if (token in Keys) return Keys[token];
    const code = Number(token);
    if (Number.isInteger(code) && code >= 33 && code <= 126) return String.fromCharCode(code);
    throw new Error(`key script token "${token}" cannot be typed in a browser`);
}

// type presses the keys of `tokens`, one after the other.
async function type(page, tokens) {
    for (const token of tokens) await page.keyboard.press(keyOf(token));
}

// typeAtOnce types `tokens` while the page is held busy, so that they all
// wait in the browser and come in one go once it is free, as keys typed
// ahead do. (A key press is done only once the page has taken it, so the
// presses are made together, in order.)
async function typeAtOnce(page, tokens) {
    const busy = page.evaluate(() => {
        const until = performance.now() + 500;
        while (performance.now() < until) { /* busy */ }
    });
    const typed = tokens.map((token) => page.keyboard.press(keyOf(token)));
    await busy;
    await Promise.all(typed);
}

// openGame opens the page (with `query`), starts a game with a key press
// (or a click) and waits until the program waits for its first key.
async function openGame(browser, server, query = '?log&fast', options = {}) {
    const page = await browser.newPage(options.context || {});
    const errors = watch(page);
    if (options.init) await page.addInitScript(options.init);
    await page.goto(server.url + query);
    await waitForState(page, 'ready');
    if (options.click) {
        await page.mouse.click(10, 10);
    } else {
        await page.keyboard.press(options.startKey || 'Space');
    }
    await waitForState(page, 'waiting');
    return { page, errors };
}

// settle waits until the program has handled every key it was given and
// waits for the next, or has ended.
function settle(page, timeout) {
    return waitForState(page, ['waiting', 'ended'], timeout);
}

function pageLog(page) {
    return page.evaluate(() => window.torvelLog.slice());
}

// canvasPixels reads the canvas back, RGBA (as base64: an array of a
// million numbers takes seconds to pass).
async function canvasPixels(page) {
    const encoded = await page.evaluate(() => {
        const canvas = document.getElementById('screen');
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let text = '';
        for (let i = 0; i < data.length; i += 0x8000) {
            text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
        }
        return btoa(text);
    });
    return Buffer.from(encoded, 'base64');
}

// runnerResult plays `tokens` with the native torvel-headless: its log
// (without a final "eof", which only the runner has) and its screen, RGBA.
function runnerResult(tokens) {
    const folder = fs.mkdtempSync(path.join(require('node:os').tmpdir(), 'torvel-web-'));
    try {
        const png = path.join(folder, 'screen.png');
        const out = execFileSync(Headless, ['--png', png, '-'], { input: tokens.join(' ') + '\n' });
        const lines = out.toString().trimEnd().split('\n');
        if (lines[lines.length - 1] === 'eof') lines.pop();
        const picture = PNG.sync.read(fs.readFileSync(png));
        assert.equal(picture.width, Width);
        assert.equal(picture.height, Height);
        return { lines, pixels: picture.data };
    } finally {
        fs.rmSync(folder, { recursive: true, force: true });
    }
}

// differentPixels counts the pixels whose colour differs between two RGBA
// pictures of the game's size; `scale` > 1 compares `shown`, scaled up by
// that whole number, with `screen`.
function differentPixels(shown, screen, scale = 1, shownWidth = Width * scale) {
    let different = 0;
    for (let y = 0; y < Height * scale; ++y) {
        for (let x = 0; x < Width * scale; ++x) {
            const s = (y * shownWidth + x) * 4;
            const g = (Math.floor(y / scale) * Width + Math.floor(x / scale)) * 4;
            if (shown[s] !== screen[g] || shown[s + 1] !== screen[g + 1] || shown[s + 2] !== screen[g + 2]) {
                ++different;
            }
        }
    }
    return different;
}

// pixelPoint gives the point of the page (CSS pixels) at the middle of
// pixel (x, y) of the game's screen as the page shows it.
async function pixelPoint(page, x, y) {
    const box = await page.evaluate(() => {
        const r = document.getElementById('screen').getBoundingClientRect();
        return { left: r.left, top: r.top, width: r.width, height: r.height };
    });
    return { x: box.left + (x + 0.5) * box.width / Width, y: box.top + (y + 0.5) * box.height / Height };
}

// The centre pixel of a square ("e4"), as the runner's `click e4` takes it.
function squareCentre(square) {
    const file = square.charCodeAt(0) - 96, rank = Number(square[1]);
    return { x: 40 * file - 10 + 20, y: 450 - 40 * rank + 20 };
}

// withoutClicks leaves out a log's click lines.
function withoutClicks(lines) {
    return lines.filter((line) => !line.startsWith('click '));
}

// The name under which the page keeps its game in the browser's storage.
const KeptName = `torvel-game:${SubPath}`;

// assertSameLog fails at the first line that differs, naming it.
function assertSameLog(actual, expected) {
    for (let i = 0; i < Math.max(actual.length, expected.length); ++i) {
        if (actual[i] !== expected[i]) {
            assert.fail(`log line ${i + 1}: page ${JSON.stringify(actual[i])}, runner ${JSON.stringify(expected[i])}`);
        }
    }
}

// sharedSite gives the tests of one file a server of the site and a browser,
// started before the first test and closed after the last: its `server` and
// `browser` are there once the tests run. `start` may name other ways to
// serve and launch them (the three-engine driver's).
function sharedSite(start = { serve, launch }) {
    const { after, before } = require('node:test');
    const shared = {};
    before(async () => {
        shared.server = await start.serve();
        shared.browser = await start.launch();
    });
    after(async () => {
        await shared.browser?.close();
        await shared.server?.close();
    });
    return shared;
}

module.exports = {
    Width, Height, Data, Site, serve, launch, sharedSite, watch, waitForState, readScript, scriptTokens, keyOf, type,
    typeAtOnce, openGame, settle, pageLog, canvasPixels, runnerResult, differentPixels, assertSameLog,
    pixelPoint, squareCentre, withoutClicks, KeptName, SubPath, Types,
};
