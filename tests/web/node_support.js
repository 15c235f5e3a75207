// What the page's tests under Node alone share: the page's modules loaded as
// modules, and timers run by hand, on every Node from Debian's 18 on.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const Scripts = path.join(__dirname, '..', '..', 'web', 'js');

// loadPageModule imports one of the page's modules (one that imports
// nothing). Copied as .mjs first: a Node without syntax detection reads a
// plain .js outside a module package as CommonJS.
async function loadPageModule(name) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'torvel-scripts-'));
    const file = path.join(folder, name.replace(/\.js$/, '.mjs'));
    fs.copyFileSync(path.join(Scripts, name), file);
    try {
        return await import(file);
    } finally {
        fs.rmSync(folder, { recursive: true, force: true });
    }
}

// HandTimers runs setTimeout and clearTimeout by hand: `tick(ms)` moves the
// clock on and runs what falls due, in order. It stands in for node:test's
// mock timers, which Debian's Node 18 has in an early form that runs no
// timer the page's modules set.
class HandTimers {
    enable() {
        this.saved = { setTimeout: globalThis.setTimeout, clearTimeout: globalThis.clearTimeout };
        this.now = 0;
        this.next = 1;
        this.due = new Map();  // id -> { at, run }
        globalThis.setTimeout = (run, ms = 0, ...args) => {
            const id = this.next++;
            this.due.set(id, { at: this.now + Math.max(0, Number(ms) || 0), run: () => run(...args) });
            return id;
        };
        globalThis.clearTimeout = (id) => { this.due.delete(id); };
    }

    tick(ms) {
        const end = this.now + ms;
        for (;;) {
            let first = null;
            for (const [id, timer] of this.due) {
                if (timer.at <= end && (first === null || timer.at < this.due.get(first).at)) first = id;
            }
            if (first === null) break;
            const timer = this.due.get(first);
            this.due.delete(first);
            this.now = timer.at;
            timer.run();
        }
        this.now = end;
    }

    reset() {
        if (this.saved) Object.assign(globalThis, this.saved);
        this.saved = null;
    }
}

module.exports = { loadPageModule, HandTimers };
