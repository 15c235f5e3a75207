// The page's figures, each measured in one run beside its reference, printed
// as rows of the README's performance table (scripts/bench-web.sh runs it):
//   - the transfer size of everything the page loads, gzipped (gzip -9),
//     its service worker's fetches included;
//   - what of that is what: each file, and the program's code, data and
//     the rest of its sections;
//   - the time from navigation to the page shown and ready to play (its first
//     contentful paint, the program compiled), beside a page of one line of
//     text from the same server; and from the start key to the start-up
//     picture, as on the desktop;
//   - the same first visit over a slow phone network (Chromium's emulation:
//     150 ms a round trip, 1.6 Mbit/s down), beside one file of the size
//     the page sent until ready, over the same network;
//   - the CPU of the whole browser (all of Chromium's processes) over 10 s
//     while the game waits for a key, beside a blank page;
//   - the recorded bench turns, natively and as WebAssembly under Node, in
//     alternating pairs of runs;
//   - the slowest bench turn played in the page (bench/turns/slowest_turn.script
//     typed, waits not waited out): its work from White's move read to the
//     game waiting again, with Chromium's CPU slowed 6 times as a slow phone
//     is, beside the same turn at full speed.
//
// usage: node web_figures.js SITE RUNS NATIVE_TURN_TIMES WASM_TURN_TIMES
// (NODE_PATH must reach playwright-core; CHROMIUM names the browser.)
'use strict';

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const zlib = require('node:zlib');
const { chromium } = require('playwright-core');

const [site, runsText, nativeTimes, wasmTimes] = process.argv.slice(2);
const runs = Number(runsText);
if (!site || !fs.existsSync(path.join(site, 'index.html')) || !(runs >= 1) || !nativeTimes || !wasmTimes) {
    console.error('usage: node web_figures.js SITE RUNS NATIVE_TURN_TIMES WASM_TURN_TIMES');
    process.exit(2);
}
const Chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const IdleSeconds = 10;
const SubPath = '/torvel/';
const Reference = '<!doctype html><title>Reference</title><p>A page of one line of text.</p>';

// serve serves the site as a static host does, with each file's time of
// change (so that the browser may keep it in its HTTP cache), and keeps
// what it sent, for the transfer size.
function serve() {
    const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
        '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
    const sent = [];
    const gzipped = new Map();  // made once: the time to ready is not the server's
    const server = http.createServer((request, response) => {
        const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
        if (name === '/reference.html') {
            response.writeHead(200, { 'Content-Type': 'text/html' }).end(Reference);
            return;
        }
        // One file of the size asked for, as it goes over the network.
        const sized = name.match(/^\/reference-(\d+)\.html$/);
        if (sized) {
            const size = Number(sized[1]);
            const body = Buffer.alloc(size, 'x');
            Buffer.from('<!doctype html><title>Reference</title><!--').copy(body);
            body.write('-->', size - 3);
            response.writeHead(200, { 'Content-Type': 'text/html' }).end(body);
            return;
        }
        const file = name.startsWith(SubPath) && !name.includes('..') ? name.slice(SubPath.length) || 'index.html' : null;
        fs.readFile(path.join(site, file || '-'), (error, body) => {
            if (file === null || error) {
                response.writeHead(404).end();
                return;
            }
            sent.push({ name: file, body });
            const headers = {
                'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                'Last-Modified': fs.statSync(path.join(site, file)).mtime.toUTCString(),
            };
            // Sent gzipped, as static hosts send what compresses.
            if (/\bgzip\b/.test(request.headers['accept-encoding'] || '') && path.extname(file) !== '.png') {
                headers['Content-Encoding'] = 'gzip';
                if (!gzipped.has(file)) gzipped.set(file, zlib.gzipSync(body, { level: 9 }));
                body = gzipped.get(file);
            }
            response.writeHead(200, headers).end(body);
        });
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
        origin: `http://127.0.0.1:${server.address().port}`,
        sent,
        close: () => new Promise((done) => server.close(done)),
    })));
}

function median(values) {
    const v = [...values].sort((a, b) => a - b);
    const n = v.length;
    return n % 2 ? v[(n - 1) / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

function range(values) {
    return [Math.min(...values), Math.max(...values)];
}

// The times the page reaches its states and shows its pictures, from
// navigation; and each change of its state with its time (window.states).
function recordTimes() {
    window.times = { ready: null, firstShow: null, startKey: null, startUp: null };
    window.states = [];
    let state;
    Object.defineProperty(window, 'torvelState', {
        get: () => state,
        set: (value) => {
            state = value;
            const now = performance.now();
            window.states.push([value, now]);
            if (value === 'ready' && window.times.ready === null) window.times.ready = now;
            if (value === 'waiting' && window.times.startUp === null) window.times.startUp = window.times.lastShow;
        },
    });
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        put.apply(this, args);
        window.times.lastShow = performance.now();
        if (window.times.firstShow === null) window.times.firstShow = window.times.lastShow;
    };
    window.addEventListener('keydown', (event) => {
        if (window.times.startKey === null) window.times.startKey = event.timeStamp;
    }, true);
}

async function firstPaint(page) {
    return page.evaluate(() => new Promise((resolve) => {
        const found = () => performance.getEntriesByName('first-contentful-paint')[0];
        if (found()) return resolve(found().startTime);
        new PerformanceObserver(() => found() && resolve(found().startTime)).observe({ type: 'paint', buffered: true });
    }));
}

// transfer loads the page, starts a game, lets its service worker fill its
// cache, and sums what the server sent: the page's own requests and the
// worker's (the files it finds in the browser's HTTP cache cost nothing).
async function transfer(browser, server) {
    const context = await browser.newContext();
    const page = await context.newPage();
    server.sent.length = 0;
    await page.goto(`${server.origin}${SubPath}`);
    await page.waitForFunction(() => window.torvelState === 'ready');
    await page.keyboard.press('Space');
    await page.waitForFunction(() => window.torvelState === 'waiting');
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    const files = server.sent.map(({ name, body }) => ({
        name, bytes: body.length, gzipped: zlib.gzipSync(body, { level: 9 }).length,
        brotli: brotli(body),
    }));
    await context.close();
    return files;
}

// brotli: the bytes of `body` compressed as a host that serves brotli sends
// them (the highest quality, as for files compressed ahead).
function brotli(body) {
    return zlib.brotliCompressSync(body, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
}

// start times one load of the page and one start of the game, from navigation.
async function start(browser, server) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.addInitScript(recordTimes);
    await page.goto(`${server.origin}${SubPath}`);
    await page.waitForFunction(() => window.torvelState === 'ready');
    const paint = await firstPaint(page);
    await page.keyboard.press('Space');
    await page.waitForFunction(() => window.torvelState === 'waiting');
    const times = await page.evaluate(() => window.times);
    await context.close();
    const reference = await browser.newContext();
    const plain = await reference.newPage();
    await plain.goto(`${server.origin}/reference.html`);
    const plainPaint = await firstPaint(plain);
    await reference.close();
    return { shown: Math.max(paint, times.ready), paint, ready: times.ready,
        startUp: times.startUp - times.startKey, plainPaint };
}

// The keys that lead to the slowest bench turn, as the browser names them.
const SlowestTurn = fs.readFileSync(path.join(__dirname, 'turns/slowest_turn.script'), 'utf8')
    .split('\n').filter((line) => !line.startsWith('#')).join(' ').split(/\s+/).filter(Boolean)
    .map((token) => ({ right: 'ArrowRight', left: 'ArrowLeft', up: 'ArrowUp', down: 'ArrowDown', enter: 'Enter' })[token]);
if (SlowestTurn.length === 0 || SlowestTurn.includes(undefined) || SlowestTurn[SlowestTurn.length - 1] !== 'Enter') {
    console.error('web_figures.js: turns/slowest_turn.script must be arrows and enters, ending with enter');
    process.exit(2);
}

// pageTurn plays the slowest bench turn in the page, Chromium's CPU slowed
// `rate` times for the turn alone, and gives its work in ms: from the game
// running on White's move to its waiting for the next key.
async function pageTurn(browser, server, rate) {
    const context = await browser.newContext();
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await page.addInitScript(recordTimes);
    await page.goto(`${server.origin}${SubPath}?fast`);
    await page.waitForFunction(() => window.torvelState === 'ready');
    const waits = () => page.evaluate(() => window.states.filter(([name]) => name === 'waiting').length);
    const press = async (key) => {
        const before = await waits();
        await page.keyboard.press(key);
        await page.waitForFunction((n) => window.torvelState === 'waiting' &&
            window.states.filter(([name]) => name === 'waiting').length > n, before);
    };
    await press('Space');
    for (const key of SlowestTurn.slice(0, -1)) await press(key);
    const from = await page.evaluate(() => window.states.length);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate });
    await press('Enter');
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    const states = (await page.evaluate(() => window.states)).slice(from);
    await context.close();
    const running = states.findIndex(([name]) => name === 'running');
    const waiting = states.findIndex(([name], i) => i > running && name === 'waiting');
    if (running < 0 || waiting < 0) throw new Error('the page never ran the turn');
    return states[waiting][1] - states[running][1];
}

// wasmParts splits a WebAssembly file into its code, its data and the rest
// (types, imports, exports, tables), each gzipped on its own.
function wasmParts(bytes) {
    const parts = { code: [], data: [], rest: [] };
    let at = 8;
    const leb = () => {
        let value = 0, shift = 0, byte;
        do {
            byte = bytes[at++];
            value += (byte & 0x7f) * 2 ** shift;
            shift += 7;
        } while (byte & 0x80);
        return value;
    };
    while (at < bytes.length) {
        const id = bytes[at++];
        const size = leb();
        const part = id === 10 ? 'code' : id === 11 ? 'data' : 'rest';
        parts[part].push(bytes.subarray(at, at + size));
        at += size;
    }
    const sizes = {};
    for (const [name, chunks] of Object.entries(parts)) {
        const all = Buffer.concat(chunks);
        sizes[name] = { bytes: all.length, gzipped: zlib.gzipSync(all, { level: 9 }).length };
    }
    return sizes;
}

// The slow phone network, as Chromium emulates it: latency is added to each
// request's round trip; throughput in bytes a second.
const SlowNetwork = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };

async function slowPage(browser) {
    const context = await browser.newContext();
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', SlowNetwork);
    return { context, page };
}

// slowVisit times a first visit over the slow network to the page ready to
// play; and, beside it, a page of one file of the bytes the page's own
// visit took until then.
async function slowVisit(browser, server) {
    const { context, page } = await slowPage(browser);
    await page.addInitScript(recordTimes);
    let counting = true;
    const sizing = [];
    page.on('requestfinished', (request) => {
        if (counting) sizing.push(request.sizes().catch(() => null));
    });
    await page.goto(`${server.origin}${SubPath}`);
    await page.waitForFunction(() => window.torvelState === 'ready', null, { timeout: 60000 });
    const paint = await firstPaint(page);
    const ready = await page.evaluate(() => window.times.ready);
    const wasmAsked = await page.evaluate(() => {
        const entry = performance.getEntriesByType('resource').find((e) => e.name.endsWith('/torvel.wasm'));
        return entry ? entry.startTime : null;
    });
    counting = false;
    const bytes = (await Promise.all(sizing)).reduce((sum, sizes) =>
        sum + (sizes ? sizes.responseBodySize + sizes.responseHeadersSize : 0), 0);
    await context.close();
    const reference = await slowPage(browser);
    await reference.page.goto(`${server.origin}/reference-${Math.max(bytes, 100)}.html`, { waitUntil: 'load' });
    const loaded = await reference.page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd);
    await reference.context.close();
    return { shown: Math.max(paint, ready), reference: loaded, bytes, wasmAsked };
}

// Every process of the browsers this program started, by pid.
function browserProcesses() {
    const parents = new Map();
    for (const entry of fs.readdirSync('/proc')) {
        if (!/^\d+$/.test(entry)) continue;
        try {
            const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
            parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
        } catch { /* gone */ }
    }
    const ours = [];
    for (const pid of parents.keys()) {
        for (let p = parents.get(pid); p > 1; p = parents.get(p)) {
            if (p === process.pid) {
                ours.push(pid);
                break;
            }
        }
    }
    return ours;
}

// cpuNanoseconds: the time the processes' threads have run (the scheduler's
// own count, /proc/PID/task/*/schedstat).
function cpuNanoseconds(pids) {
    const used = new Map();
    for (const pid of pids) {
        let sum = 0;
        try {
            for (const task of fs.readdirSync(`/proc/${pid}/task`)) {
                sum += Number(fs.readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]);
            }
        } catch { continue; }
        used.set(pid, sum);
    }
    return used;
}

// idle measures the whole browser's CPU (per cent of one core) over 10 s:
// with the game waiting for a key, or with a blank page.
async function idle(withGame, server) {
    const browser = await chromium.launch({ executablePath: Chromium, args: ['--disable-gpu'] });
    const page = await browser.newPage();
    if (withGame) {
        await page.goto(`${server.origin}${SubPath}`);
        await page.waitForFunction(() => window.torvelState === 'ready');
        await page.keyboard.press('Space');
        await page.waitForFunction(() => window.torvelState === 'waiting');
    } else {
        await page.goto('about:blank');
    }
    await new Promise((resolve) => setTimeout(resolve, 3000));  // start-up work done
    const pids = browserProcesses();
    const before = cpuNanoseconds(pids);
    await new Promise((resolve) => setTimeout(resolve, IdleSeconds * 1000));
    const after = cpuNanoseconds(pids);
    let used = 0;
    for (const [pid, ns] of after) if (before.has(pid)) used += ns - before.get(pid);
    if (withGame && (await page.evaluate(() => window.torvelState)) !== 'waiting') throw new Error('the game stopped waiting');
    await browser.close();
    return used / 1e9 / IdleSeconds * 100;
}

// turnTimes runs the turn timer: the sums of the turns' median and fastest plays, in ms.
function turnTimes(command) {
    const out = execFileSync(command[0], command.slice(1), { encoding: 'utf8' });
    const all = out.match(/^all ([\d.]+) ([\d.]+)$/m);
    if (!all) throw new Error(`no "all" line from ${command.join(' ')}`);
    return { median: Number(all[1]) / 1000, fastest: Number(all[2]) / 1000 };
}

const ms = (v) => `${v.toFixed(v < 10 ? 1 : 0)} ms`;
const pct = (v) => `${v.toFixed(2)} %`;
const times = (v) => `${v.toFixed(2)} ×`;

function row(figure, values, show, target = '') {
    const [low, high] = range(values);
    console.log(`| ${figure} | ${show(median(values))} | ${show(low)} .. ${show(high)} | ${target} |`);
}

(async () => {
    const server = await serve();
    const browser = await chromium.launch({ executablePath: Chromium, args: ['--disable-gpu'] });
    console.error('Transfer size...');
    const files = await transfer(browser, server);
    console.error(`Loading and starting the page, ${runs} times...`);
    const starts = [];
    for (let i = 0; i < runs; ++i) starts.push(await start(browser, server));
    console.error(`The first visit over a slow network, ${runs} times beside one file of its size...`);
    const slow = [];
    for (let i = 0; i < runs; ++i) slow.push(await slowVisit(browser, server));
    // The slowest turn varies with what the engine has compiled by then: many runs.
    const turnRuns = 3 * runs;
    console.error(`The slowest bench turn in the page, ${turnRuns} times with the CPU slowed 6 times and at full speed...`);
    const slowCpu = [], fullCpu = [];
    for (let i = 0; i < turnRuns; ++i) {
        slowCpu.push(await pageTurn(browser, server, 6));
        fullCpu.push(await pageTurn(browser, server, 1));
    }
    await browser.close();

    console.error(`Idle CPU, ${runs} times ${IdleSeconds} s with the game and with a blank page...`);
    const idleGame = [], idleBlank = [];
    for (let i = 0; i < runs; ++i) {
        idleBlank.push(await idle(false, server));
        idleGame.push(await idle(true, server));
    }
    await server.close();

    // Short runs in pairs, many of them: the machine's speed drifts less
    // within a pair than between pairs.
    const pairs = 4 * runs;
    console.error(`The bench turns, ${pairs} times natively and as WebAssembly under Node...`);
    const native = [], wasm = [];
    for (let i = 0; i < pairs; ++i) {
        native.push(turnTimes([nativeTimes]));
        wasm.push(turnTimes([process.execPath, wasmTimes]));
    }

    const total = files.reduce((sum, f) => sum + f.gzipped, 0), raw = files.reduce((sum, f) => sum + f.bytes, 0);
    const list = files.map((f) => `${f.name} ${(f.gzipped / 1024).toFixed(1)}`).join(', ');
    console.log('| Figure | Median | Range | Target |');
    console.log('|---|---|---|---|');
    console.log(`| Page: everything it loads, gzipped (${files.length} files, ${(raw / 1024).toFixed(0)} KB unpacked; KB: ${list}) | ${(total / 1024).toFixed(1)} KB | | ≤ 60 KB |`);
    const brotliTotal = files.reduce((sum, f) => sum + f.brotli, 0);
    console.log(`| Reference: the same with brotli, where the host serves it | ${(brotliTotal / 1024).toFixed(1)} KB | | |`);
    row('Page: navigation to the screen shown, ready to play (first paint; program compiled)', starts.map((s) => s.shown), ms, '≤ 150 ms');
    row('Page, first visit over a slow network (150 ms round trip, 1.6 Mbit/s down): navigation to ready to play', slow.map((v) => v.shown), ms);
    row(`Reference: one file of the bytes it took (${(median(slow.map((v) => v.bytes)) / 1024).toFixed(1)} KB) over the same network`, slow.map((v) => v.reference), ms);
    row('Page over a slow network: ready to play over the one file', slow.map((v) => v.shown / v.reference), times, '≤ 1.3 ×');
    row('Reference: navigation to the first paint of a page of one line of text', starts.map((s) => s.plainPaint), ms);
    row('Page: start key to the start-up picture (after the 80 ms tone)', starts.map((s) => s.startUp), ms);
    row('Page: the slowest bench turn with the CPU slowed 6 times: work from White\'s move read to the game waiting again', slowCpu, ms, '≤ 35 ms');
    row('Reference: the same at full speed', fullCpu, ms);
    row(`Page: CPU of the whole browser while the game waits ${IdleSeconds} s for a key`, idleGame, pct, '≤ blank page + 0.3');
    row(`Reference: CPU of the whole browser with a blank page, ${IdleSeconds} s`, idleBlank, pct);
    row('Bench turns, all 12, in WebAssembly under Node (the page\'s build): sum of the medians', wasm.map((t) => t.median), ms);
    row('Reference: the same natively (-O2)', native.map((t) => t.median), ms);
    row('Bench turns: WebAssembly over native, sums of the medians, pair by pair', wasm.map((t, i) => t.median / native[i].median), times, '≤ 1.6 ×');
    row('Bench turns: WebAssembly over native, sums of the fastest plays, pair by pair', wasm.map((t, i) => t.fastest / native[i].fastest), times, '≤ 1.6 ×');
    console.log(`\nPage minus blank page, CPU: ${(median(idleGame) - median(idleBlank)).toFixed(2)} percentage points (medians)`);
    console.log(`Over the slow network the program was asked for ${ms(median(slow.map((v) => v.wasmAsked)))} after navigation (median)`);
    console.log('\nThe first visit, gzipped (and with brotli), file by file:');
    for (const f of [...files].sort((a, b) => b.gzipped - a.gzipped)) {
        console.log(`  ${f.name.padEnd(28)} ${(f.gzipped / 1024).toFixed(1).padStart(6)} KB  (brotli ${(f.brotli / 1024).toFixed(1)} KB; ${(f.bytes / 1024).toFixed(1)} KB unpacked)`);
    }
    const program = wasmParts(fs.readFileSync(path.join(site, 'torvel.wasm')));
    console.log('torvel.wasm, each part gzipped on its own:');
    for (const [name, part] of Object.entries(program)) {
        console.log(`  ${name.padEnd(28)} ${(part.gzipped / 1024).toFixed(1).padStart(6)} KB  (${(part.bytes / 1024).toFixed(1)} KB unpacked)`);
    }
})().catch((error) => {
    console.error(`web_figures.js: ${error.stack || error}`);
    process.exit(1);
});
