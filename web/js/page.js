// The page: the screen, the keys and clicks, the speaker, the log, the
// notices, the board said and the kept game put together, and the life of a
// game in it.
// window.torvelState says where it stands:
//   "loading"  the program is being fetched          "ready"  a click or key starts a game
//   "running"  the program works                     "waiting"  it waits for a key or click
//   "ended"    it ended (Esc); a click or key starts a new game
// A game kept from an earlier visit goes on at once, without a start key.
// With ?log the event log of the game is kept in window.torvelLog; with
// ?fast the waits are recorded but not waited out; ?whole shows whole
// multiples only, as the setting does. window.torvelPointOf(x, y) gives the
// point of the page at the centre of game pixel (x, y) as shown, or null.
import { loadProgram, startGame } from './game.js';
import { Input } from './input.js';
import { keep, keptGame } from './kept.js';
import { EventLog } from './log.js';
import { NoticeLine, SaidLines } from './notices.js';
import { keepOffline } from './offline.js';
import { Speaker } from './sound.js';
import { Screen } from './screen.js';
import { Speech } from './speech.js';

// How long the page's own messages stay in the notice line.
const MessageMs = 10000;

const options = new URLSearchParams(location.search);
const notice = document.getElementById('notice');
// On a touch screen a game is started with a tap.
const asking = matchMedia('(pointer: coarse)').matches ? 'Tap' : 'Click or press a key';
if (asking === 'Tap') notice.textContent = 'Tap to play';
const canvas = document.getElementById('screen');
const line = new NoticeLine(document.getElementById('line'));
const said = new SaidLines(document.getElementById('said'));
const screen = new Screen({
    canvas,
    stage: document.getElementById('stage'),
    views: [...document.querySelectorAll('canvas.view')],
    line: document.getElementById('line'),
    aside: document.getElementById('aside'),
});
const page = {
    screen,
    speaker: new Speaker((text) => line.flash(text, MessageMs)),
    log: new EventLog(options.has('log')),
    fast: options.has('fast'),
    input: null,
    state: setState,
    end: endGame,
    notice: (text) => line.show(text),
    flash: (text, ms) => line.flash(text, ms),
    say: (text) => said.say(text),
    speech: new Speech((text) => said.say(text)),
    keptGame,
    keep,
};
page.input = new Input({
    start: askForGame,
    command: runCommand,
    gesture: () => page.speaker.unlock(),
    pixelAt: (x, y) => screen.pixelAt(x, y),
}, canvas, document.getElementById('picture'));
window.torvelPointOf = (x, y) => screen.pointOf(x, y);

// The setting for whole multiples only, kept in the browser.
const WholeName = 'torvel-whole-pixels';
const buttons = {};
for (const button of document.querySelectorAll('#controls button')) {
    buttons[button.dataset.command] = button;
    button.addEventListener('click', (event) => {
        // The page's command, not a click that starts a game.
        event.stopPropagation();
        page.speaker.unlock();
        runCommand(button.dataset.command);
        if (window.torvelState !== 'loading') canvas.focus({ preventScroll: true });
    });
}
buttons.fullscreen.hidden = !document.fullscreenEnabled;
setWhole(options.has('whole') || readSetting(WholeName) === '1', false);

let startAsked = false;  // a click or key came while the program was loading
setState('loading');
loadProgram().then(() => {
    if (keptGame() !== '') {
        beginGame(false);
    } else {
        setState('ready');
        if (startAsked) beginGame(true);
    }
    // Everything the page needs is loaded: a new build may take over. A
    // browser that refuses offline play still plays.
    try {
        keepOffline(() => window.torvelState === 'ready');
    } catch (error) {
        line.flash(`no offline play: ${error.message}`, MessageMs);
    }
}, (error) => showNotice(`Torvel could not be loaded: ${error.message}`));

function setState(name) {
    // What the program gave is on the screen before anyone is told it waits.
    screen.flush();
    window.torvelState = name;
}

function readSetting(name) {
    try {
        return localStorage.getItem(name);
    } catch {
        return null;
    }
}

function setWhole(on, keepIt) {
    screen.setWhole(on);
    buttons.whole.setAttribute('aria-pressed', String(on));
    if (!keepIt) return;
    try {
        localStorage.setItem(WholeName, on ? '1' : '0');
    } catch {
        // Storage refused: the setting lasts as long as the page.
    }
}

function showNotice(text) {
    notice.textContent = text;
    notice.hidden = false;
}

function askForGame() {
    if (window.torvelState === 'loading') {
        startAsked = true;
    } else if (window.torvelState === 'ready' || window.torvelState === 'ended') {
        beginGame(true);
    }
}

// beginGame starts the program from start-up, afresh (the kept game is
// dropped: this is a new one) or going on with the kept game. The click or
// key that asked for it, if any, is not the game's.
function beginGame(afresh) {
    if (afresh) keep('');
    notice.hidden = true;
    line.clear();
    page.input.play(true);
    page.log.begin();
    page.speech.forget();
    setState('running');
    canvas.focus({ preventScroll: true });
    startGame(page).catch((error) => endGame(1, `the program could not start: ${error.message}`));
}

function endGame(code, error) {
    if (window.torvelState === 'ended') return;
    setState('ended');
    page.speaker.quiet();
    page.speech.forget();
    page.input.play(false, performance.now());
    const why = error !== null ? `: ${error}` : code !== 0 ? ` (exit code ${code})` : '';
    showNotice(`The game has ended${why}. ${asking} for a new game.`);
}

function runCommand(name) {
    if (name === 'newgame') {
        if (page.input.playing) {
            page.input.newGame();
            page.speech.forget();
        } else {
            askForGame();
        }
    } else if (name === 'fullscreen') {
        page.screen.toggleFullscreen();
    } else if (name === 'position') {
        if (!page.input.playing) askForGame();
        page.speech.askPosition();
    } else if (name === 'mute') {
        page.speaker.setMuted(!page.speaker.muted);
        document.title = page.speaker.muted ? 'Torvel (sound off)' : 'Torvel';
        buttons.mute.setAttribute('aria-pressed', String(!page.speaker.muted));
    } else if (name === 'end') {
        if (page.input.playing) page.input.push([27]);  // Esc, as the key
    } else if (name === 'whole') {
        setWhole(buttons.whole.getAttribute('aria-pressed') !== 'true', true);
    }
}
