// The page for a screen reader: in a polite live region, the computer's
// answer once, in words, with the panel's value, the refusals, and the
// panel when asked; the canvas has a name and a description of the keys in
// Chromium's accessibility tree, and the focus is on the game once it starts.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const d = require('./driver.js');
const h = require('./harness.js');

const shared = d.sharedSite();

function said(page) {
    return page.evaluate(() => [...document.querySelectorAll('#said p')].map((p) => p.textContent));
}

// lastDrawn gives the last text the runner's log draws at `at` ("480 238")
// in a colour other than the background's.
function lastDrawn(lines, at) {
    const drawn = lines.filter((l) => l.startsWith(`text ${at} `) && !l.startsWith(`text ${at} 0 `));
    const line = drawn[drawn.length - 1];
    return line.slice(line.indexOf('"') + 1, -1).trim();
}

// valueSaid: a value as the panel writes it ("-0.30"), in words ("minus 0.30").
const valueSaid = (text) => text.replace(/^-/, 'minus ');

test('after e2-e4 the answer is said once, in words with its value; the panel when asked, with C', async () => {
    const page = await d.openGame(shared);
    const tokens = h.scriptTokens('right right right right enter up up enter');
    await d.type(page, tokens);
    await d.settle(page);
    const log = h.runnerResult(tokens).lines;
    const value = lastDrawn(log, '520 267'), expected = lastDrawn(log, '520 294');
    assert.equal(lastDrawn(log, '480 238'), '1.  E7-E6');
    await page.waitForFunction(() => document.getElementById('said').textContent.includes('Black:'));
    // Said once, and none of the panel's rows as they change.
    const lines = await said(page);
    assert.equal(lines[0], 'A new game: you play White. Choose a piece.');
    assert.deepEqual(lines.filter((line) => line.includes('Black')), [`Black: pawn e7 to e6, value ${valueSaid(value)}`]);
    assert.deepEqual(lines.filter((line) => /^(White|Value|Exp\. Value|Perfect Move|Choose a)/.test(line)), []);
    const region = await page.evaluate(() => {
        const r = document.getElementById('said');
        return [r.getAttribute('aria-live'), r.getAttribute('role'), r.getAttribute('aria-label'),
            r.getBoundingClientRect().width];
    });
    assert.deepEqual(region, ['polite', 'log', null, 1], 'a region without a name, which a reader would say each time');

    await page.key('v');
    await page.waitForFunction(() => document.getElementById('said').textContent.includes('Move 1.'));
    assert.equal((await said(page)).at(-1), `Move 1. White: pawn e2 to e4. Black: pawn e7 to e6. ` +
        `Value ${valueSaid(value)}, expected value ${valueSaid(expected)}. Choose a piece.`);
    h.assertSameLog(await d.pageLog(page), log);  // V is the page's: the game reads no key

    // A refusal is said too, and no erasure is.
    const before = (await said(page)).length;
    await d.type(page, h.scriptTokens('left left left left down down enter enter'));
    await d.settle(page);
    await page.waitForFunction(() => document.getElementById('said').textContent.includes('Cant Take'));
    assert.deepEqual((await said(page)).slice(before).filter((line) => !/^[a-h][1-8], /.test(line)),
        ['white pawn on a2 chosen', 'Cant Take your Own', 'white pawn on a2 given back']);
    await d.assertClean(page);
    await page.close();
});

test('Chromium\'s accessibility tree names the canvas and describes its keys; the focus is on it',
    { skip: d.Engine !== 'chromium' && 'the accessibility tree is read through Chromium\'s own protocol' }, async () => {
    const page = await d.openGame(shared);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    const cdp = await page.context.newCDPSession(page.page);
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const canvas = nodes.find((n) => n.role?.value === 'application');
    assert.ok(canvas, 'the canvas is in the tree, as an application');
    assert.equal(canvas.name?.value, 'Torvel, chess against the computer');
    assert.match(canvas.description?.value ?? '', /Arrows.*move the cursor.*F2: a new game.*\?: hear the position/s);
    assert.ok(canvas.properties.some((p) => p.name === 'focused' && p.value.value === true), 'focused');
    const log = nodes.find((n) => n.role?.value === 'log');
    assert.ok(log, 'the live region is in the tree');
    assert.ok(log.properties.some((p) => p.name === 'live' && p.value.value === 'polite'));
    await d.assertClean(page);
    await page.close();
});

test('a game gone on with after a reload says where it stands, not the whole panel', async () => {
    const page = await d.openGame(shared);
    const tokens = h.scriptTokens('right right right right enter up up enter');
    await d.type(page, tokens);
    await d.settle(page);
    const value = valueSaid(lastDrawn(h.runnerResult(tokens).lines, '520 267'));
    await page.reload();
    await d.waitForState(page, 'waiting');
    await page.waitForFunction(() => document.getElementById('said').textContent.includes('e4, white pawn'));
    assert.deepEqual(await said(page), [`Back to the game at move 1. Black: pawn e7 to e6, value ${value}.`,
        'e4, white pawn']);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    await d.assertClean(page);
    await page.close();
});
