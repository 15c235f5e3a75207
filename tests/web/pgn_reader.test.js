// The PGN the game writes, read by another program's reader
// (@mliebelt/pgn-parser, its reader alone: the game's rules are not chess's):
// its tags, and its moves as torvel-headless --moves lists them, the
// computer's comments after its moves.
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const path = require('node:path');
const { test } = require('node:test');
const { parse } = require('@mliebelt/pgn-parser');

function runner(option, script) {
    return execFileSync(process.env.TORVEL_HEADLESS, [option, script]).toString();
}

test('another reader finds the tags, the moves and the comments of game1', () => {
    const script = path.join(process.env.TORVEL_DATA, 'game1.script');
    const game = parse(runner('--pgn', script), { startRule: 'game' });
    const { Date: date, messages, ...tags } = game.tags;
    assert.deepEqual(tags, {
        Event: 'Torvel game', Site: '?', Round: '-', White: 'Player', Black: 'Torvel 1.0',
        Result: '0-1', Variant: 'Torvel',
    });
    assert.equal(date.value, '????.??.??');
    assert.deepEqual(messages, []);
    assert.match(game.gameComment.comment, /no castling, no en passant, no promotion, no check/);
    // The moves, pair by pair, as --moves lists them.
    const listed = runner('--moves', script).trim().split('\n')
        .map((line) => line.replace(', king taken', '').split(' ').slice(1));
    const read = [];
    for (const move of game.moves) {
        if (move.turn === 'w') read.push([]);
        read[read.length - 1].push(move.notation.notation);
    }
    assert.deepEqual(read, listed);
    // The comments, wherever the lines were broken.
    const comments = game.moves.filter((m) => m.turn === 'b').map((m) => m.commentAfter.replace(/\s+/g, ' '));
    assert.equal(comments[0], 'Value: -0.30; Exp. Value: -0.12; Movement: 1... E7-E6 2. D2-D4 B7-B5');
    for (const comment of comments) {
        assert.match(comment, /^Value: -?\d+\.\d\d; Exp\. Value: -?\d+\.\d\d; Movement: \d+\.\.\. /);
    }
});
