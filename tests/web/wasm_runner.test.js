// torvel-headless built to WebAssembly and run by Node gives what the native
// runner gives: the engine's arithmetic is the same to the last bit there.
'use strict';

const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const path = require('node:path');
const { test } = require('node:test');
const h = require('./harness.js');

const WasmRunner = process.env.TORVEL_WASM_RUNNER;
const Game1 = path.join(h.Data, 'game1.script');

function run(program, args, input) {
    const command = program === 'wasm' ? process.execPath : process.env.TORVEL_HEADLESS;
    const full = program === 'wasm' ? [WasmRunner, ...args] : args;
    return spawnSync(command, full, { input, encoding: 'utf8' });
}

const Cases = [
    { name: 'game1.script', args: [Game1], input: '' },
    { name: 'keys on standard input, Esc at the end', args: [], input: 'enter up up enter left enter\nesc\n' },
    { name: 'the keys run out', args: ['-'], input: 'right right enter' },
    { name: 'a bad token', args: [], input: 'up up\n# fine\nenter 300 esc\n' },
    { name: 'a script that is not there', args: ['/nonexistent/keys'], input: '' },
];

for (const c of Cases) {
    test(`the wasm runner as the native one: ${c.name}`, () => {
        const wasm = run('wasm', c.args, c.input);
        const native = run('native', c.args, c.input);
        assert.equal(native.error, undefined);
        assert.equal(wasm.error, undefined);
        assert.equal(wasm.status, native.status);
        assert.equal(wasm.stdout, native.stdout);
        assert.equal(wasm.stderr, native.stderr);
    });
}

test('game1.script replays to tests/data/game1.log', () => {
    const wasm = run('wasm', [Game1], '');
    assert.equal(wasm.status, 0);
    h.assertSameLog(wasm.stdout.trimEnd().split('\n'),
        require('node:fs').readFileSync(path.join(h.Data, 'game1.log'), 'utf8').trimEnd().split('\n'));
});

test('the wasm runner writes no PNG, and says so before it runs anything', () => {
    const wasm = run('wasm', ['--png', '/tmp/never.png', Game1], '');
    assert.equal(wasm.status, 2);
    assert.equal(wasm.stdout, '');
    assert.match(wasm.stderr, /--png is not available in this build/);
});
