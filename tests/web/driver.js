// The page's tests in any of three browser engines: Chromium (Debian's,
// through playwright-core), Firefox (Debian's firefox-esr, headless, through
// puppeteer-core over WebDriver BiDi) and WebKit (WebKitGTK's MiniBrowser
// under an Xvfb of our own, through selenium-webdriver against a
// WebKitWebDriver we start). TORVEL_ENGINE chooses one (chromium by default).
//
// Every engine's page has the same calls: goto, reload, evaluate,
// waitForFunction, key, keyDown, keyUp, burst (keys and clicks in one go),
// click, tap, pointAt and pointOf (a game pixel's point), button (one found
// by its accessible name), screenshot (in real pixels), setViewport, close,
// errors. A page opens at a viewport, a pixel ratio and with touch where
// asked. The site is served by the test's own server, which puts an error
// trap (and a test's own start-up script) into the page before the page's
// scripts: WebKit's driver has no console events, so the page's failures
// are read from the trap in every engine.
//
// An engine that is not installed skips the tests (exit code 77) unless CI
// is set, where the install step has run and a missing engine is a failure.
'use strict';

const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const http = require('node:http');
const net = require('node:net');
const path = require('node:path');
const h = require('./harness.js');

const Engine = process.env.TORVEL_ENGINE || 'chromium';
const Programs = {
    chromium: process.env.TORVEL_CHROMIUM || '/usr/bin/chromium',
    firefox: process.env.TORVEL_FIREFOX || '/usr/bin/firefox-esr',
    webkit: process.env.TORVEL_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver',
};
const MiniBrowser = process.env.TORVEL_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// What an engine cannot do under automation, and why: the tests that need
// it are skipped there with this reason.
const Limits = {
    chromium: {},
    firefox: {
        typedAhead: 'Firefox makes a key\'s event only once the page is free, so keys sent while it is busy are '
            + 'stamped as typed after what it did meanwhile',
    },
    webkit: {
        typedAhead: 'WebKitWebDriver makes each key\'s event only once the page has taken the one before, so the '
            + 'keys after the first are stamped as typed after what the page did with it',
        taps: 'WebKitWebDriver hands a touch pointer to WebKitGTK as a mouse, so a tap cannot be told from a click',
        touch: 'WebKitGTK under WebKitWebDriver has no touch screen to emulate: the page sees a mouse only',
        narrow: 'WebKitGTK\'s MiniBrowser is at least 447 CSS pixels wide',
        keyRepeat: 'WebKitWebDriver gives no repeated keydown for a key held down',
        fractionalRatio: 'WebKitGTK takes its pixel ratio from GDK_SCALE, a whole number',
    },
};

// cannot(what) gives the reason this engine cannot do `what`, or false.
function cannot(what) {
    return Limits[Engine]?.[what] || false;
}

// missing tells what this engine needs and is not installed, or ''.
function missing() {
    const needed = Engine === 'webkit' ? [Programs.webkit, MiniBrowser, '/usr/bin/Xvfb'] : [Programs[Engine]];
    if (!Programs[Engine]) return `TORVEL_ENGINE=${Engine} is not an engine (chromium, firefox, webkit)`;
    return needed.filter((file) => !fs.existsSync(file)).join(', ');
}

// requireEngine ends the test file before its tests when the engine is not
// installed: a skip, or a failure in CI.
function requireEngine() {
    const lacking = missing();
    if (!lacking) return;
    const message = `${Engine}: ${lacking} not installed (scripts/install-deps.sh --test installs it)`;
    if (process.env.CI) {
        console.error(`${message}; CI is set, so this is a failure`);
        process.exit(1);
    }
    console.error(`skipped: ${message}`);
    process.exit(77);
}

// The trap: the page's uncaught errors, refused promises, console errors
// and dialogs, kept in window.torvelErrors, one line each; and counts of the
// keys (but modifiers) and pointer presses the page has been given.
const Trap = `(() => {
    const errors = window.torvelErrors = [];
    const line = (text) => errors.push(String(text).split('\\n')[0]);
    addEventListener('error', (e) => line(e.error ? \`\${e.error.name}: \${e.error.message}\` : e.message || \`\${e.target.src || e.target.href} could not be loaded\`), true);
    addEventListener('unhandledrejection', (e) => line(\`a promise refused: \${e.reason && e.reason.message || e.reason}\`));
    const error = console.error;
    console.error = (...args) => { line(args.join(' ')); error.apply(console, args); };
    for (const name of ['alert', 'confirm', 'prompt']) window[name] = (text) => line(\`a dialog: \${text}\`);
    window.torvelKeydowns = window.torvelPresses = 0;
    addEventListener('keydown', (e) => {
        if (!['Shift', 'Control', 'Alt', 'Meta'].includes(e.key)) ++window.torvelKeydowns;
    }, true);
    addEventListener('pointerdown', () => ++window.torvelPresses, true);
})();`;

// serve serves `root` (the built site) as harness.serve does, with the trap
// and `server.init` (a test's start-up script, or null) put first into the
// page's head; the service worker is given the served page's hash, so that
// it keeps that page. `server.offline = true` makes it refuse every request
// (the network gone); `server.broken(name, body)` serves `body` for a file
// instead (null: not there).
const servers = new Set();  // those open, closed with the browser at the latest

function serve(root = h.Site) {
    const asked = [];
    const replaced = new Map();
    // The page as built now: a test may rebuild the site under the server.
    const built = () => fs.readFileSync(path.join(root, 'index.html'), 'utf8');
    const sha256 = (text) => crypto.createHash('sha256').update(text).digest('hex');
    const state = { init: null, offline: false };
    const page = (document = built()) => {
        const init = state.init ? `(${state.init})();` : '';
        return document.replace('<head>', `<head>\n<script>${Trap}${init}</script>`);
    };
    const server = http.createServer((request, response) => {
        const url = new URL(request.url, 'http://127.0.0.1');
        asked.push(url.pathname);
        if (state.offline) {
            request.socket.destroy();
            return;
        }
        let name = decodeURIComponent(url.pathname);
        if (!name.startsWith(h.SubPath) || name.includes('..')) {
            response.writeHead(404).end();
            return;
        }
        name = name.slice(h.SubPath.length) || 'index.html';
        const send = (body) => {
            if (body === null) {
                response.writeHead(404).end();
                return;
            }
            response.writeHead(200, { 'Content-Type': h.Types[path.extname(name)] || 'application/octet-stream' });
            response.end(body);
        };
        let body;
        try {
            body = served(name);
        } catch {
            body = null;
        }
        send(body);
    });
    // served gives the bytes served for a file of the site.
    function served(name) {
        if (replaced.has(name)) return replaced.get(name);
        if (name === 'index.html') return Buffer.from(page());
        const body = fs.readFileSync(path.join(root, name));
        if (name !== 'service-worker.js') return body;
        const document = built();
        return Buffer.from(body.toString().replace(sha256(document), sha256(page(document))));
    }
    servers.add(server);
    return new Promise((resolve) => {
        server.listen(0, '127.0.0.1', () => resolve({
            url: `http://127.0.0.1:${server.address().port}${h.SubPath}`,
            requests: () => asked.length,
            asked: () => asked.slice(),
            set init(script) { state.init = script === null ? null : String(script); },
            set offline(gone) { state.offline = gone; },
            broken: (name, body) => replaced.set(name, body),
            served,
            close: () => closeServer(server),
        }));
    });
}

function closeServer(server) {
    servers.delete(server);
    server.closeAllConnections();
    return new Promise((done) => server.close(done));
}

// A key as the tests name it (Playwright's names, "Control+m" for a chord)
// split into its keys.
function chord(name) {
    return name === '+' ? ['+'] : name.split('+');
}

// The page calls every engine's page shares; `engine` supplies the rest.
class Page {
    constructor() {
        this.lost = [];  // errors of pages left by a navigation
        this.native = [];  // console errors the engine reports itself (the browser's own among them)
    }

    // reported merges the trap's errors with the engine's own reports.
    reported(trapped) {
        const all = [...this.lost, ...trapped];
        return [...all, ...this.native.filter((text) => !all.some((seen) => seen.endsWith(text)))];
    }

    // waitForFunction polls `fn(arg)` until it is true; it fails at once
    // when the page has reported an error, with that error as the reason
    // (unless `failing`: a test of the page's failures waits for what it
    // shows of them). A poll that meets a page being loaded (the page may
    // load itself again) is tried again.
    async waitForFunction(fn, arg = null, { timeout = 20000, polling = 25, failing = false } = {}) {
        const until = Date.now() + timeout;
        for (;;) {
            let seen;
            try {
                seen = await this.evaluate(`(async () => ({ done: !!(await (${fn})(${JSON.stringify(arg)})),
                    errors: window.torvelErrors || [], state: window.torvelState,
                    notice: document.getElementById('notice')?.hidden === false ?
                        (document.getElementById('notice-text') || document.getElementById('notice')).textContent : '' }))()`);
            } catch (error) {
                const reason = error.message.split('\n')[0];
                if (Date.now() > until) throw new Error(`waited ${timeout} ms in vain: ${reason}`);
                await new Promise((resolve) => setTimeout(resolve, polling));
                continue;
            }
            if (!failing && seen.notice.startsWith('Torvel could not be loaded')) throw new Error(`the page failed: ${seen.notice}`);
            const failed = this.reported(seen.errors)[0];
            if (!failing && failed !== undefined) throw new Error(`the page failed: ${failed}`);
            if (seen.done) return;
            if (Date.now() > until) {
                throw new Error(`waited ${timeout} ms in vain for ${String(fn).replace(/\s+/g, ' ')} of ${JSON.stringify(arg)}` +
                    ` (the page is ${seen.state}${seen.notice ? `, saying "${seen.notice}"` : ''})`);
            }
            await new Promise((resolve) => setTimeout(resolve, polling));
        }
    }

    // delivered makes `count` key presses (or pointer presses, `counter`
    // 'torvelPresses') with `send`, and waits until the page has had them
    // all: a WebDriver action may be done before the page has its events.
    async delivered(count, send, counter = 'torvelKeydowns') {
        const before = await this.evaluate(`window.${counter}`);
        await send();
        await this.waitForFunction(`(n) => window.${counter} >= n`, before + count, { timeout: 10000 });
    }

    // burst makes `inputs` (key names, and {x, y} for a click) in one go
    // while the page is held busy by `busy`, so that they wait in the
    // browser and arrive in order once it is free, and waits until the page
    // has them all.
    async burst(inputs, busy) {
        const keys = inputs.filter((i) => typeof i === 'string').length;
        const [k, p] = await this.evaluate(() => [window.torvelKeydowns, window.torvelPresses]);
        await this.sendBurst(inputs, busy);
        await this.waitForFunction(`([k, p]) => window.torvelKeydowns >= k && window.torvelPresses >= p`,
            [k + keys, p + inputs.length - keys], { timeout: 20000 });
    }

    // errors lists what the page reported, this page and those left.
    async errors() {
        const now = await this.evaluate(() => window.torvelErrors || []).catch(() => []);
        return this.reported(now);
    }

    async keepErrors() {
        this.lost.push(...(await this.evaluate(() => window.torvelErrors || []).catch(() => [])));
    }

    // reload loads the page again, its errors so far kept.
    async reload() {
        await this.keepErrors();
        await this.engineReload();
    }

    async goto(url) {
        await this.keepErrors();
        await this.engineGoto(url);
    }

    text(selector) {
        return this.evaluate((s) => document.querySelector(s).innerText, selector);
    }

    visible(selector) {
        return this.evaluate((s) => {
            const e = document.querySelector(s);
            return !e.hidden && e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
        }, selector);
    }

    box(selector) {
        return this.evaluate((s) => {
            const r = document.querySelector(s).getBoundingClientRect();
            return { x: r.x, y: r.y, width: r.width, height: r.height };
        }, selector);
    }

    title() {
        return this.evaluate(() => document.title);
    }

    // pointAt gives the point of the page (CSS pixels) to press for pixel
    // (x, y) of the game's screen: its middle, or, where the engine rounds
    // pointer coordinates to whole CSS pixels, the first whole one inside it.
    async pointAt(x, y) {
        const r = await this.box('#screen');
        const sx = r.width / h.Width, sy = r.height / h.Height;
        if (!this.wholePixels) return { x: r.x + (x + 0.5) * sx, y: r.y + (y + 0.5) * sy };
        const inside = (start, size, i) => {
            const at = Math.ceil(start + i * size - 1e-6);
            assert.ok(at < start + (i + 1) * size, `no whole CSS pixel inside game pixel ${i}`);
            return at;
        };
        return { x: inside(r.x, sx, x), y: inside(r.y, sy, y) };
    }

    // pointOf is pointAt for any layout: the point the page itself gives
    // for game pixel (x, y) (window.torvelPointOf), or, where the engine
    // rounds pointer coordinates, the first whole CSS pixel inside it.
    async pointOf(x, y) {
        const [centre, size] = await this.evaluate(([px, py]) => {
            const at = window.torvelPointOf(px, py);
            const next = window.torvelPointOf(px + 1, py + 1) ?? window.torvelPointOf(px - 1, py - 1);
            return [at, at && next && { x: Math.abs(next.x - at.x), y: Math.abs(next.y - at.y) }];
        }, [x, y]);
        assert.ok(centre, `game pixel ${x}, ${y} is not shown`);
        if (!this.wholePixels) return centre;
        const inside = (middle, extent) => {
            const start = middle - extent / 2, at = Math.ceil(start + 1e-6);
            assert.ok(at < start + extent, `no whole CSS pixel inside game pixel ${x}, ${y}`);
            return at;
        };
        return { x: inside(centre.x, size.x), y: inside(centre.y, size.y) };
    }

    // button gives the box (CSS pixels) and aria-pressed of the one shown
    // button named `name` as the engine's accessibility names it.
    async button(name) {
        const found = await this.buttonsNamed(name);
        assert.equal(found.length, 1, `buttons named "${name}"`);
        return found[0];
    }
}

// The box and aria-pressed of an element, in the page.
function buttonState(e) {
    const r = e.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height, pressed: e.getAttribute('aria-pressed') };
}

// Chromium, through playwright-core.
async function chromiumEngine() {
    const { chromium } = require('playwright-core');
    const browser = await chromium.launch({ executablePath: Programs.chromium, args: ['--disable-gpu'] });
    class ChromiumPage extends Page {
        static async open(options) {
            const page = new ChromiumPage();
            page.context = await browser.newContext({
                viewport: options.viewport || { width: 1280, height: 720 }, deviceScaleFactor: options.ratio || 1,
                hasTouch: !!options.touch, isMobile: !!options.touch,
            });
            page.page = await page.context.newPage();
            page.page.on('console', (message) => {
                if (message.type() === 'error') page.native.push(message.text().split('\n')[0]);
            });
            return page;
        }

        evaluate(fn, arg) { return this.page.evaluate(fn, arg); }
        engineGoto(url) { return this.page.goto(url); }
        engineReload() { return this.page.reload(); }
        key(name) { return this.page.keyboard.press(name); }
        keyDown(name) { return this.page.keyboard.down(name); }
        keyUp(name) { return this.page.keyboard.up(name); }
        click(x, y) { return this.page.mouse.click(x, y); }
        tap(x, y) { return this.page.touchscreen.tap(x, y); }
        screenshot() { return this.page.screenshot(); }
        setViewport(width, height) { return this.page.setViewportSize({ width, height }); }
        close() { return this.context.close(); }

        async buttonsNamed(name) {
            const found = this.page.getByRole('button', { name, exact: true });
            return Promise.all((await found.all()).map((button) => button.evaluate(buttonState)));
        }

        // The presses are made together while the page is held busy (each
        // is done once the page has taken it).
        async sendBurst(inputs, busy) {
            const held = this.evaluate(busy);
            const made = inputs.map((i) => (typeof i === 'string' ? this.page.keyboard.press(i) : this.page.mouse.click(i.x, i.y)));
            await held;
            await Promise.all(made);
        }
    }
    return { Page: ChromiumPage, close: () => browser.close() };
}

// Firefox, through puppeteer-core over WebDriver BiDi; each page in a
// browser context of its own, so that no storage carries over.
async function firefoxEngine() {
    const puppeteer = require('puppeteer-core');
    const browser = await puppeteer.launch({
        browser: 'firefox', executablePath: Programs.firefox, headless: true,
        // Without a sound device the audio context never starts unless the
        // mock one is used.
        extraPrefsFirefox: { 'media.cubeb.force_mock_context': true },
    });
    // Pages with a touch screen get a browser of their own, told by
    // Firefox's own pref that the screen has touch points: WebDriver BiDi's
    // touch emulation is not in this Firefox.
    let touchBrowser = null;
    const keyName = (name) => (name === 'Space' ? ' ' : name);
    class FirefoxPage extends Page {
        static async open(options) {
            const page = new FirefoxPage();
            page.wholePixels = true;  // Firefox rounds pointer coordinates to whole CSS pixels
            if (options.touch && touchBrowser === null) {
                touchBrowser = puppeteer.launch({
                    browser: 'firefox', executablePath: Programs.firefox, headless: true,
                    extraPrefsFirefox: { 'media.cubeb.force_mock_context': true, 'dom.maxtouchpoints.testing.value': 5 },
                });
            }
            page.context = await (options.touch ? await touchBrowser : browser).createBrowserContext();
            page.page = await page.context.newPage();
            page.page.on('console', (message) => {
                if (message.type() === 'error') page.native.push(message.text().split('\n')[0]);
            });
            const viewport = options.viewport || { width: 1280, height: 720 };
            await page.page.setViewport({ ...viewport, deviceScaleFactor: options.ratio || 1,
                hasTouch: !!options.touch, isMobile: !!options.touch });
            return page;
        }

        evaluate(fn, arg) { return this.page.evaluate(fn, arg); }
        engineGoto(url) { return this.page.goto(url); }
        engineReload() { return this.page.reload(); }
        key(name) { return this.delivered(1, () => this.sendKey(name)); }
        async sendKey(name) {
            const keys = chord(name).map(keyName);
            for (const k of keys.slice(0, -1)) await this.page.keyboard.down(k);
            await this.page.keyboard.press(keys[keys.length - 1]);
            for (const k of keys.slice(0, -1).reverse()) await this.page.keyboard.up(k);
        }
        keyDown(name) { return this.delivered(1, () => this.page.keyboard.down(keyName(name))); }
        keyUp(name) { return this.page.keyboard.up(keyName(name)); }
        click(x, y) { return this.delivered(1, () => this.page.mouse.click(x, y), 'torvelPresses'); }
        tap(x, y) { return this.delivered(1, () => this.page.touchscreen.tap(x, y), 'torvelPresses'); }
        async screenshot() { return Buffer.from(await this.page.screenshot()); }
        async setViewport(width, height) {
            await this.page.setViewport({ ...this.page.viewport(), width, height });
        }
        close() { return this.context.close(); }

        async buttonsNamed(name) {
            const found = await this.page.$$(`::-p-aria([name=${JSON.stringify(name)}][role="button"])`);
            return Promise.all(found.map((button) => button.evaluate(buttonState)));
        }

        async sendBurst(inputs, busy) {
            const held = this.evaluate(busy);
            const made = inputs.map((i) => (typeof i === 'string' ? this.sendKey(i) : this.page.mouse.click(i.x, i.y)));
            await held;
            await Promise.all(made);
        }
    }
    return {
        Page: FirefoxPage,
        close: async () => {
            await browser.close();
            if (touchBrowser !== null) await (await touchBrowser).close();
        },
    };
}

function freePort() {
    return new Promise((resolve, reject) => {
        const probe = net.createServer().listen(0, '127.0.0.1', () => {
            const { port } = probe.address();
            probe.close(() => resolve(port));
        }).on('error', reject);
    });
}

// waitFor polls `check` (bounded) until it gives a true value.
async function waitFor(what, check, timeout = 15000) {
    const until = Date.now() + timeout;
    for (;;) {
        const value = await check().catch(() => false);
        if (value) return value;
        if (Date.now() > until) throw new Error(`${what}: did not happen within ${timeout / 1000} s`);
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
}

// startProcess starts a helper program; it is ended with the engine.
function startProcess(program, args, env) {
    const child = spawn(program, args, { env: { ...process.env, ...env }, stdio: ['ignore', 'pipe', 'pipe'] });
    let said = '';
    child.stderr.on('data', (chunk) => { said = (said + chunk).slice(-2000); });
    child.said = () => said;
    return child;
}

// WebKit: WebKitGTK's MiniBrowser under an Xvfb of our own, started by a
// WebKitWebDriver we start, through selenium-webdriver. One browser serves
// the file's pages one after the other (its storage cleared before each);
// pages at another pixel ratio get a browser of their own, run with that
// GDK_SCALE.
async function webkitEngine() {
    const { Builder, By, Key, Origin } = require('selenium-webdriver');
    const children = [];
    const xvfb = startProcess('/usr/bin/Xvfb', ['-displayfd', '1', '-screen', '0', '2600x2200x24', '-nolisten', 'tcp'], {});
    children.push(xvfb);
    // -displayfd 1: Xvfb chooses a free display and writes its number out.
    const display = await new Promise((resolve, reject) => {
        let out = '';
        xvfb.on('exit', (code) => reject(new Error(`Xvfb ended (${code}): ${xvfb.said()}`)));
        xvfb.stdout.on('data', (chunk) => {
            out += chunk;
            if (out.includes('\n')) resolve(`:${out.trim()}`);
        });
    });
    const sessions = new Map();  // pixel ratio -> selenium session

    async function session(ratio) {
        if (sessions.has(ratio)) return sessions.get(ratio);
        const port = await freePort();
        const env = { DISPLAY: display, GDK_SCALE: String(ratio) };
        const server = startProcess(Programs.webkit, [`--port=${port}`, '--host=127.0.0.1'], env);
        children.push(server);
        const url = `http://127.0.0.1:${port}`;
        await waitFor(`WebKitWebDriver on port ${port}`, () => fetch(`${url}/status`).then((r) => r.ok))
            .catch((error) => { throw new Error(`${error.message}: ${server.said().trim() || 'it said nothing'}`); });
        const driver = await new Builder().usingServer(url).withCapabilities({
            browserName: 'MiniBrowser',
            'webkitgtk:browserOptions': { binary: MiniBrowser, args: ['--automation'] },
        }).build();
        sessions.set(ratio, driver);
        return driver;
    }

    const Keys = {
        ArrowUp: Key.ARROW_UP, ArrowDown: Key.ARROW_DOWN, ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT,
        Enter: Key.ENTER, Escape: Key.ESCAPE, Space: ' ', Tab: Key.TAB, PageDown: Key.PAGE_DOWN,
        Control: Key.CONTROL, Alt: Key.ALT, Shift: Key.SHIFT, F2: Key.F2, F9: Key.F9, F11: Key.F11,
        Backspace: Key.BACK_SPACE,
    };
    const keyOf = (name) => {
        if (name in Keys) return Keys[name];
        if (name.length === 1) return name;
        throw new Error(`no WebDriver key for "${name}"`);
    };
    const pressKeys = (actions, name) => {
        const keys = chord(name).map(keyOf);
        for (const k of keys) actions.keyDown(k);
        for (const k of keys.reverse()) actions.keyUp(k);
        return actions;
    };

    class WebkitPage extends Page {
        static async open(options) {
            const page = new WebkitPage();
            if (!Number.isInteger(options.ratio || 1)) throw new Error(Limits.webkit.fractionalRatio);
            if (options.touch) throw new Error(Limits.webkit.touch);
            page.driver = await session(options.ratio || 1);
            page.ratio = options.ratio || 1;
            await page.forget();
            const viewport = options.viewport || { width: 1280, height: 720 };
            await page.setViewport(viewport.width, viewport.height);
            return page;
        }

        async evaluate(fn, arg) {
            const source = typeof fn === 'function' ? String(fn) : `() => (${fn})`;
            return this.driver.executeAsyncScript(`const done = arguments[arguments.length - 1];
                Promise.resolve().then(() => (${source})(arguments[0])).then(
                    (value) => done({ value }), (error) => done({ error: String(error && error.message || error) }));`,
            arg === undefined ? null : arg).then((result) => {
                if (result && 'error' in result) throw new Error(`in the page: ${result.error}`);
                return result?.value;
            });
        }

        engineGoto(url) { return this.driver.get(url); }
        engineReload() { return this.driver.navigate().refresh(); }
        key(name) { return this.delivered(1, () => pressKeys(this.driver.actions(), name).perform()); }
        keyDown(name) { return this.delivered(1, () => this.driver.actions().keyDown(keyOf(name)).perform()); }
        keyUp(name) { return this.driver.actions().keyUp(keyOf(name)).perform(); }
        click(x, y) {
            return this.delivered(1, () => this.driver.actions().move({ x, y, origin: Origin.VIEWPORT })
                .press().release().perform(), 'torvelPresses');
        }
        tap() { throw new Error(Limits.webkit.taps); }

        // The buttons of that computed label and role, shown. Hidden ones are
        // passed over first: WebKit's driver computes no role or label for
        // an element outside the accessibility tree, and says so by failing.
        async buttonsNamed(name) {
            const found = [];
            for (const element of await this.driver.findElements(By.css('button, [role="button"]'))) {
                if (!(await element.isDisplayed())) continue;
                if (await element.getAriaRole() !== 'button' || await element.getAccessibleName() !== name) continue;
                found.push(await this.driver.executeScript(`return (${buttonState})(arguments[0])`, element));
            }
            return found;
        }

        // The viewport's screenshot: an element's has rows of black at its top.
        async screenshot() { return Buffer.from(await this.driver.takeScreenshot(), 'base64'); }

        // setViewport sizes the window so that its inside is `width` x
        // `height` CSS pixels (the browser's own bars are around it).
        async setViewport(width, height) {
            const window = this.driver.manage().window();
            let rect = await window.getRect();
            for (let i = 0; i < 4; ++i) {
                const inner = await this.driver.executeScript('return [innerWidth, innerHeight]');
                if (inner[0] === width && inner[1] === height) return;
                rect = { ...rect, width: rect.width + width - inner[0], height: rect.height + height - inner[1] };
                await window.setRect({ width: rect.width, height: rect.height });
                rect = await window.getRect();
            }
            const inner = await this.driver.executeScript('return [innerWidth, innerHeight]');
            assert.deepEqual(inner, [width, height], 'the window\'s inside could not be given its size');
        }

        async close() {
            await this.keepErrors();
            await this.forget();
        }

        // One browser serves all pages: what the last one left in its
        // storage, workers and caches would carry over into the next.
        async forget() {
            if ((await this.driver.getCurrentUrl()).startsWith('http')) {
                await this.driver.executeAsyncScript(`const done = arguments[arguments.length - 1];
                    (async () => {
                        try { localStorage.clear(); } catch {}
                        for (const r of await navigator.serviceWorker?.getRegistrations?.() || []) await r.unregister();
                        for (const name of await caches.keys()) await caches.delete(name);
                    })().then(() => done(true), () => done(false));`);
            }
            await this.driver.get('about:blank');
        }

        // A burst: the page is held busy from a timer, and the whole of it
        // goes as one Actions call, which arrives in order.
        async sendBurst(inputs, busy) {
            await this.evaluate(`setTimeout(${busy}, 0)`);
            const actions = this.driver.actions();
            for (const i of inputs) {
                if (typeof i === 'string') {
                    pressKeys(actions, i);
                } else {
                    actions.move({ x: i.x, y: i.y, origin: Origin.VIEWPORT }).press().release();
                }
            }
            await actions.perform();
        }
    }
    return {
        Page: WebkitPage,
        close: async () => {
            for (const driver of sessions.values()) await driver.quit().catch(() => {});
            for (const child of children.reverse()) {
                child.kill('SIGTERM');
                if (child.exitCode === null) await new Promise((resolve) => child.once('exit', resolve));
            }
        },
    };
}

const Engines = { chromium: chromiumEngine, firefox: firefoxEngine, webkit: webkitEngine };

// launch starts this engine's browser; `open(options)` gives a new page.
async function launch() {
    requireEngine();
    const engine = await Engines[Engine]();
    return {
        name: Engine,
        open: (options = {}) => engine.Page.open(options),
        // A test that failed may have left its server open: the file's
        // tests would never end.
        close: async () => {
            await engine.close();
            for (const server of [...servers]) await closeServer(server);
        },
    };
}

// Holds the page busy for half a second: keys sent meanwhile wait in the
// browser. Where the browser tells of input waiting (Chromium), it is held on
// until some came and a tenth of a second more, at most 5 s: on a loaded
// machine the presses can come later than half a second, and a key that
// comes once the page is free is read before the rest of the burst is there.
function busy() {
    const start = performance.now();
    const pending = () => navigator.scheduling?.isInputPending?.() ?? true;
    let seen = null;
    for (let now = start; now < start + 5000; now = performance.now()) {
        if (seen === null && pending()) seen = now;
        if (now >= start + 500 && seen !== null && now >= seen + 100) break;
    }
}

// sharedSite gives a test file's tests a server of the site and a browser
// of the engine: `server` and `browser` are there once the tests run.
function sharedSite() {
    return h.sharedSite({ serve, launch });
}

// open opens the page at `query` on `server` (with `options.init` run
// before the page's scripts) and waits until it is ready.
async function open(shared, query = '?log&fast', options = {}) {
    const server = options.server || shared.server;
    server.init = options.init || null;
    const page = await shared.browser.open(options);
    await page.goto(server.url + query);
    await waitForState(page, 'ready');
    return page;
}

// openGame opens the page and starts a game with a key press (or a click),
// then waits until the program waits for its first key.
async function openGame(shared, query = '?log&fast', options = {}) {
    const server = options.server || shared.server;
    server.init = options.init || null;
    const page = await shared.browser.open(options);
    await page.goto(server.url + query);
    await waitForState(page, options.kept ? 'waiting' : 'ready');
    if (options.kept) return page;
    if (options.click) {
        await page.click(10, 10);
    } else {
        await page.key(options.startKey || 'Space');
    }
    await waitForState(page, 'waiting');
    return page;
}

function waitForState(page, states, timeout = 20000) {
    const wanted = Array.isArray(states) ? states : [states];
    return page.waitForFunction((names) => names.includes(window.torvelState), wanted, { timeout });
}

function settle(page, timeout) {
    return waitForState(page, ['waiting', 'ended'], timeout);
}

// type presses the keys of a key script's tokens, one after the other.
async function type(page, tokens) {
    for (const token of tokens) await page.key(h.keyOf(token));
}

// typeAtOnce types the tokens in one burst while the page is busy, as keys
// typed ahead arrive.
function typeAtOnce(page, tokens) {
    return page.burst(tokens.map(h.keyOf), busy);
}

// press presses the middle of pixel (x, y) of the game's screen.
async function press(page, x, y) {
    const point = await page.pointAt(x, y);
    await page.click(point.x, point.y);
}

async function clickSquare(page, square) {
    const centre = h.squareCentre(square);
    await press(page, centre.x, centre.y);
}

// assertClean fails with the page's errors, if it reported any.
async function assertClean(page) {
    assert.deepEqual(await page.errors(), []);
}

module.exports = {
    Engine, cannot, missing, serve, launch, sharedSite, open, openGame, waitForState, settle, type, typeAtOnce,
    press, clickSquare, assertClean, busy, Trap,
    pageLog: (page) => h.pageLog(page), canvasPixels: (page) => h.canvasPixels(page),
};
