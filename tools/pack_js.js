// pack_js: a script of the page as the site serves it: the same tokens,
// without the comments and the indentation, which are for its readers and
// made up half of what the page loaded. Built on acorn's tokenizer (the
// JavaScript parser emscripten uses): a line break stays wherever the source
// had one between two tokens, so that semicolons the language inserts fall
// where they did, and a space stays where two tokens would run together.
// The result is tokenized again and must give the very same tokens, or
// nothing is written.
//   usage: node pack_js.js SOURCE OUTPUT   (NODE_PATH must reach acorn)
'use strict';

const fs = require('node:fs');

const [source, output] = process.argv.slice(2);
if (!source || !output || process.argv.length !== 4) {
    console.error('usage: node pack_js.js SOURCE OUTPUT');
    process.exit(2);
}
let acorn;
try {
    acorn = require('acorn');
} catch {
    console.error('pack_js: acorn is not found (Debian\'s node-acorn, with NODE_PATH=/usr/share/nodejs)');
    process.exit(2);
}

const Options = { ecmaVersion: 'latest', sourceType: 'module' };
const Word = /[\p{L}\p{N}_$\\]/u;
const LineBreak = /[\n\r\u2028\u2029]/;

// Tokens of a script, as type and value, for comparing.
function tokens(text) {
    return [...acorn.tokenizer(text, Options)].map((t) => [t.type.label, String(t.value)]);
}

function packed(text) {
    let out = '', lastEnd = -1;
    for (const token of acorn.tokenizer(text, Options)) {
        const piece = text.slice(token.start, token.end);
        if (lastEnd >= 0 && lastEnd < token.start) {
            const a = out[out.length - 1], b = piece[0];
            if (LineBreak.test(text.slice(lastEnd, token.start))) {
                out += '\n';
            } else if ((Word.test(a) && Word.test(b)) || ('+-/'.includes(a) && '+-/'.includes(b))) {
                out += ' ';
            }
        }
        out += piece;
        lastEnd = token.end;
    }
    return `${out}\n`;
}

try {
    const text = fs.readFileSync(source, 'utf8');
    const result = packed(text);
    if (JSON.stringify(tokens(result)) !== JSON.stringify(tokens(text))) {
        throw new Error('the packed script does not read as the source');
    }
    fs.writeFileSync(output, result);
} catch (error) {
    console.error(`pack_js: ${source}: ${error.message}`);
    process.exit(1);
}
