// scripts/web.sh: the site it builds, served with --serve on 127.0.0.1 at the
// address it prints, plays; bad arguments are refused before anything is
// built or deleted.
'use strict';

const assert = require('node:assert/strict');
const { spawn, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const { after, before, test } = require('node:test');
const h = require('./harness.js');

const WebSh = path.join(__dirname, '..', '..', 'scripts', 'web.sh');
let folder, env;
before(() => {
    folder = fs.mkdtempSync(path.join(os.tmpdir(), 'torvel-serve-'));
    // The build tree the tests' site came from, and a site folder of this test's own.
    env = { ...process.env, TORVEL_WEB_BUILD: process.env.TORVEL_WEB_BUILD, TORVEL_WEB_SITE: path.join(folder, 'site') };
});
after(() => fs.rmSync(folder, { recursive: true, force: true }));

function freePort() {
    return new Promise((resolve) => {
        const probe = net.createServer().listen(0, '127.0.0.1', () => {
            const { port } = probe.address();
            probe.close(() => resolve(port));
        });
    });
}

// serveSite starts web.sh --serve PORT and resolves with the address it
// prints (or fails after `timeout`).
function serveSite(port, timeout = 180000) {
    const child = spawn(WebSh, ['--serve', String(port)], { env, detached: true, stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '', err = '';
    child.stderr.on('data', (chunk) => { err += chunk; });
    const address = new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error(`no address within ${timeout} ms:\n${out}\n${err}`)), timeout);
        child.stdout.on('data', (chunk) => {
            out += chunk;
            const found = out.match(/Torvel: open (http:\/\/\S+)/);
            if (found) {
                clearTimeout(timer);
                resolve(found[1]);
            }
        });
        child.on('exit', (code) => {
            clearTimeout(timer);
            reject(new Error(`web.sh ended (${code}):\n${out}\n${err}`));
        });
    });
    return { child, address };
}

test('web.sh --serve PORT prints the address, and the page plays there', async () => {
    const port = await freePort();
    const { child, address } = serveSite(port);
    try {
        const url = await address;
        assert.equal(url, `http://127.0.0.1:${port}/`);
        const browser = await h.launch();
        const { page, errors } = await h.openGame(browser, { url }, '?log&fast');
        await h.type(page, h.scriptTokens('enter'));
        await h.settle(page);
        h.assertSameLog(await h.pageLog(page), h.runnerResult(['enter']).lines);
        assert.deepEqual(errors, []);
        await browser.close();
        const listing = fs.readdirSync(env.TORVEL_WEB_SITE).sort();
        assert.deepEqual(listing, ['icons', 'index.html', 'manifest.webmanifest', 'service-worker.js', 'torvel.wasm']);
    } finally {
        process.kill(-child.pid, 'SIGTERM');
    }
});

test('a port in use is reported', async () => {
    const taken = net.createServer();
    await new Promise((resolve) => taken.listen(0, '127.0.0.1', resolve));
    const { port } = taken.address();
    const { child, address } = serveSite(port);
    await assert.rejects(address, /cannot serve on 127\.0\.0\.1:\d+: Address already in use/);
    assert.notEqual(child.exitCode, 0);
    await new Promise((resolve) => taken.close(resolve));
});

const BadArguments = [
    { args: ['--serve', 'abc'], message: /PORT must be a number from 1 to 65535, not "abc"/ },
    { args: ['--serve', '0'], message: /PORT must be a number/ },
    { args: ['--serve', '65536'], message: /PORT must be a number/ },
    { args: ['--serve', '123456789012345678901234567890'], message: /PORT must be a number/ },
    { args: ['--frobnicate'], message: /unknown argument: --frobnicate/ },
];

for (const c of BadArguments) {
    test(`web.sh ${c.args.join(' ')} is refused`, () => {
        const run = spawnSync(WebSh, c.args, { env, encoding: 'utf8' });
        assert.equal(run.status, 2);
        assert.equal(run.stdout, '');
        assert.match(run.stderr, c.message);
    });
}

test('a site folder that is not a Torvel site is left as it is', () => {
    const other = path.join(folder, 'other');
    fs.mkdirSync(other);
    fs.writeFileSync(path.join(other, 'notes.txt'), 'mine');
    const run = spawnSync(WebSh, [], { env: { ...env, TORVEL_WEB_SITE: other }, encoding: 'utf8' });
    assert.equal(run.status, 2);
    assert.match(run.stderr, /is there and is not a Torvel site; not replacing it/);
    assert.deepEqual(fs.readdirSync(other), ['notes.txt']);
});
