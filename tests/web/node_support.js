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

// enableTimers runs `apis` (['setTimeout']) by hand: Node 20 takes them in an
// object, Node 18 as the list itself.
function enableTimers(mock, apis) {
    try {
        mock.timers.enable({ apis });
    } catch (error) {
        if (error.code !== 'ERR_INVALID_ARG_TYPE') throw error;
        mock.timers.enable(apis);
    }
}

module.exports = { loadPageModule, enableTimers };
