// The page: the screen, the keys and clicks, the speaker, the log, the
// notices, the board said and the kept game put together, and the life of a
// game in it.
// window.torvelState says where it stands:
//   "loading"  the program is being fetched          "ready"  a click or key starts a game
//   "running"  the program works                     "waiting"  it waits for a key or click
//   "ended"    it ended (Esc); Backspace (or its button) goes back to the
//              game, another key or a click starts a new game
// A game kept from an earlier visit goes on at once, without a start key;
// the kept game stays after Esc, or F2, until a new game's first move is
// played (the program sees to it), and then goes to the recent games, which
// Recent games lists to go on with. A game file opened (its button, or
// dropped on the page) is checked by the program as a kept game is, and
// goes on only when it can be used.
// With ?log the event log of the game is kept in window.torvelLog; with
// ?fast the waits are recorded but not waited out; ?whole shows whole
// multiples only, as the setting does. window.torvelPointOf(x, y) gives the
// point of the page at the centre of game pixel (x, y) as shown, or null.
import { loadProgram, showStartUp, startGame } from './game.js';
import { watchGamepads } from './gamepad.js';
import { Input, QueueCapacity, ReviewBase, ReviewEnd, TakeBack } from './input.js';
import { continueRecent, keep, keptAbout, keptGame } from './kept.js';
import { EventLog } from './log.js';
import { MoveList } from './moves.js';
import { inPlayersWords, NoticeLine, SaidLines } from './notices.js';
import { keepOffline } from './offline.js';
import { Held, RecentList } from './recent.js';
import { Speaker } from './sound.js';
import { Screen } from './screen.js';
import { Speech } from './speech.js';

// How long the page's own messages stay in the notice line.
const MessageMs = 10000;

const options = new URLSearchParams(location.search);
const notice = document.getElementById('notice');
const noticeText = document.getElementById('notice-text');
const ended = document.getElementById('ended');
const fileInput = document.getElementById('file');
const moves = new MoveList(document.getElementById('moves'), (move) => review('review-to', move));
// On a touch screen the page names the controls to tap, elsewhere the keys
// (the buttons' key names are shown only there).
const coarse = matchMedia('(pointer: coarse)').matches;
document.documentElement.classList.toggle('coarse', coarse);
const asking = coarse ? 'Tap to play' : 'Click or press a key to play';
noticeText.textContent = asking;
const canvas = document.getElementById('screen');
const line = new NoticeLine(document.getElementById('line'), coarse);
const said = new SaidLines(document.getElementById('said'));
const screen = new Screen({
    canvas,
    stage: document.getElementById('stage'),
    views: [...document.querySelectorAll('canvas.view')],
    line: document.getElementById('line'),
    aside: document.getElementById('aside'),
    moves: document.getElementById('played'),
    notice,
});
let program = null;  // the program of the game shown, once it has waited
let afresh = false;  // it runs a new game, not the kept one
let opened = null;   // a game file to open, once the program can check it: { name, text }
let openedName = null;  // the file the program goes on with, to be told at its first wait
let goingOn = null;  // the recent game to go on with, once the game shown can be left
// A message of the page's own, shown for a while and said.
const tell = (text) => {
    line.flash(text, MessageMs);
    said.say(text);
};
let answered = '';   // the program's answer to the page's last question
let reviewAt = null;  // the move the screen shows while looking back, else null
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
    say: (text) => said.say(inPlayersWords(text, coarse)),
    speech: new Speech((text) => said.say(text)),
    report: (text) => page.log.add(text),
    answer(text) {
        answered = text;
    },
    // The screen shows the game after `move` of `of` (move < 0: as it stands).
    reviewing(move, of, text) {
        reviewAt = move < 0 ? null : move;
        moves.mark(reviewAt);
        if (reviewAt === null) {
            line.flash('', 0);
        } else {
            line.flash(`${text} (End: back to the game)`, 24 * 3600 * 1000);
        }
    },
    waits(module) {
        program = module;
        const count = module._TorvelViewMoveNumber();
        moves.update(module, (call, ...args) => ask(module, call, ...args));
        if (openedName !== null) {
            tell(`opened ${openedName}: ${count} ${count === 1 ? 'move' : 'moves'}`);
            openedName = null;
        }
        if (opened !== null) setTimeout(openGame);
        if (goingOn !== null) setTimeout(goOn);
    },
    keptGame,
    keep: (text, moves, kings, retire) => keep(text, { moves, kings }, retire, tell),
    afresh: () => afresh,
    // A new game's Take back before its first move: the game before it, which
    // the browser still keeps, replayed by a fresh program.
    returnToKept: () => setTimeout(() => beginGame(false)),
    openedGame: () => opened?.text ?? '',
    saveGame,
};
page.input = new Input({
    start: askForGame,
    command: runCommand,
    gesture: () => page.speaker.unlock(),
    dropped(count) {
        line.flash(`${count} ${count === 1 ? 'key' : 'keys'} typed ahead not taken: the game had ` +
            `${QueueCapacity} waiting`, MessageMs);
        if (count === 1) said.say('keys typed ahead are not taken: the game has too many waiting');
    },
    pixelAt: (x, y) => screen.pixelAt(x, y),
}, canvas, document.getElementById('picture'));
window.torvelPointOf = (x, y) => screen.pointOf(x, y);
// A controller's buttons are keys; the help names them while one is there.
const padHelp = document.getElementById('pad-help');
const gamepads = watchGamepads((key) => page.input.onKey(key), (on) => {
    padHelp.hidden = !on;
    canvas.setAttribute('aria-describedby', on ? 'help pad-help' : 'help');
});
page.refused = () => {
    if (!page.speaker.muted) gamepads.rumble();
};
const recent = new RecentList(document.getElementById('recent'), {
    goOn: (id) => {
        goingOn = id;
        goOn();
    },
    closed: () => canvas.focus({ preventScroll: true }),
    tell,
    held: () => (program?._TorvelHoldsGameBefore() === 1 ? keptAbout() : null),
});

// The setting for whole multiples only, kept in the browser.
const WholeName = 'torvel-whole-pixels';
const buttons = {};
const endedNewGame = ended.querySelector('[data-command="newgame"]');
for (const button of document.querySelectorAll('#controls button, #ended button, #files button')) {
    if (!buttons[button.dataset.command]) buttons[button.dataset.command] = button;
    button.addEventListener('click', (event) => {
        // The page's command, not a click that starts a game.
        event.stopPropagation();
        page.speaker.unlock();
        runCommand(button.dataset.command);
        // Pressed with a pointer, the game's keys go on to the game; pressed
        // from the keyboard, the focus stays where the player has put it.
        const pointer = event.detail > 0;
        if (pointer && window.torvelState !== 'loading' && window.torvelState !== 'ended') {
            canvas.focus({ preventScroll: true });
        }
    });
    // Enter and Space press a focused button in every engine, the keypad's
    // Enter too (which some leave out under automation).
    button.addEventListener('keydown', (event) => {
        if (event.key !== 'Enter' && event.key !== ' ') return;
        if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
        event.preventDefault();
        if (!event.repeat) button.click();
    });
}
buttons.fullscreen.hidden = !document.fullscreenEnabled;
// Its click is the button's, not one that starts a game.
fileInput.addEventListener('click', (event) => event.stopPropagation());
fileInput.addEventListener('change', () => {
    const [file] = fileInput.files;
    fileInput.value = '';
    if (file) readFile(file);
});
document.addEventListener('dragover', (event) => event.preventDefault());
document.addEventListener('drop', (event) => {
    event.preventDefault();
    const [file] = event.dataTransfer.files;
    if (file) readFile(file);
});
setWhole(options.has('whole') || readSetting(WholeName) === '1', false);

let startAsked = false;  // a click or key came while the program was loading
setState('loading');
loadProgram().then(() => {
    if (goingOn !== null) {  // chosen from Recent games while the program was loading
        setState('ready');
        goOn();
    } else if (keptGame() !== '') {
        beginGame(false);
    } else {
        setState('ready');
        if (startAsked) {
            beginGame(true);
        } else {
            showStartUp(screen, () => window.torvelState === 'ready').catch(() => {});
        }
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

function showNotice(text, back = false) {
    noticeText.textContent = text;
    ended.hidden = !back;
    notice.hidden = false;
    screen.placeNotice();
}

function askForGame() {
    if (window.torvelState === 'loading') {
        startAsked = true;
    } else if (window.torvelState === 'ready' || window.torvelState === 'ended') {
        beginGame(true);
    }
}

// beginGame starts the program from start-up, afresh (a new game, which
// replaces the kept one at its first move) or going on with the kept game.
// The click or key that asked for it, if any, is not the game's.
function beginGame(anew) {
    afresh = anew;
    program = null;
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
    const back = keptGame() !== '';
    buttons.back.hidden = !back;
    showNotice(`The game has ended${why}.`, true);
    // The notice's buttons are next: Enter goes back to the game, or starts another.
    (back ? buttons.back : endedNewGame).focus({ preventScroll: true });
    page.say(back ? 'The game has ended. Back to the game, or a new game.' : 'The game has ended.');
    if (opened !== null) setTimeout(openGame);
    if (goingOn !== null) setTimeout(goOn);
}

// Back to the game: the kept game, replayed by a fresh program.
function backToGame() {
    if (window.torvelState === 'ended' && keptGame() !== '') beginGame(false);
}

// A file longer than this is not read at all: no game kept is a tenth as
// long, and a file dropped by mistake may be of any size.
const FileBytes = 1 << 20;

function readFile(file) {
    if (file.size > FileBytes) {
        console.warn(`Torvel: ${file.name} could not be opened: it is ${file.size} bytes long, far more than a game may be`);
        tell('the file is too long to open; the game goes on');
        return;
    }
    file.text().then((text) => {
        opened = { name: file.name, text };
        const state = window.torvelState;
        if (state === 'ready') {
            beginGame(true);  // a program to check it, at its first wait
        } else if (state === 'waiting' || (state === 'ended' && program !== null)) {
            openGame();
        }  // else: at the program's next wait
    }, (error) => line.flash(`the file could not be read: ${error.message}`, 10000));
}

// openGame has the program check the opened file; one it can use replaces
// the kept game, and a fresh program goes on with it. The program says why
// it refuses one, and the game goes on as it was.
function openGame() {
    if (opened === null || program === null) return;
    const valid = program._TorvelOpenGame() === 1;
    const { name } = opened;
    opened = null;
    if (valid) {
        beginGame(false);
        openedName = name;
    }
}

// goOn goes on with the recent game chosen, once the game shown can be left
// (the program waits for the player, or has ended): the game kept until
// then becomes a recent one.
function goOn() {
    const state = window.torvelState;
    if (goingOn === null || !['waiting', 'ended', 'ready'].includes(state)) return;
    const id = goingOn;
    goingOn = null;
    if (id === Held ? keptGame() !== '' : continueRecent(id, tell)) {
        beginGame(false);
    } else {
        tell('that game could not be gone on with: the browser no longer keeps it, or refused');
    }
}

// ask asks the program a question of the game's record (src/app/web/record_view.h)
// and gives the text it answers.
function ask(module, call, ...args) {
    answered = '';
    module[call](...args);
    return answered;
}

function saveGame(text) {
    saveFile(text, 'torvel', 'text/plain');
}

// saveFile offers `text` as a file named for the time it is saved.
function saveFile(text, extension, type) {
    if (text === '') {
        line.flash('nothing has been played yet to save', 5000);
        return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type }));
    const at = new Date(), two = (n) => String(n).padStart(2, '0');
    link.download = `torvel-${at.getFullYear()}${two(at.getMonth() + 1)}${two(at.getDate())}-` +
        `${two(at.getHours())}${two(at.getMinutes())}${two(at.getSeconds())}.${extension}`;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href));
}

// review steps back through the game (Home: to its start, PgUp a move back,
// PgDn a move on) or returns to it as it stands (End); the program shows the
// screen as it stood, and no key reaches the game meanwhile.
function review(name, move = null) {
    if (program === null || !page.input.playing) return;
    const count = program._TorvelRecordMoves();  // the game as it stands, not as shown
    let target = move;
    if (name === 'review-first') target = 0;
    if (name === 'review-previous') target = Math.max(0, (reviewAt ?? count) - 1);
    if (name === 'review-next') target = reviewAt === null ? null : reviewAt + 1;
    if (name === 'review-last' || (target !== null && target >= count)) target = null;
    if (target === null && reviewAt === null) return;
    page.input.push([target === null ? ReviewEnd : ReviewBase - target]);
}

// copyFen copies the position now as FEN, and shows it, to be copied by
// hand where the browser refuses.
function copyFen() {
    const fen = program !== null ? ask(program, '_TorvelRecordFen') : '';
    if (fen === '') {
        line.flash('no game to copy the position of yet', 5000);
        return;
    }
    const shown = (copied) => line.flash(`FEN${copied ? ' (copied)' : ''}: ${fen}`, MessageMs);
    if (navigator.clipboard?.writeText) {
        navigator.clipboard.writeText(fen).then(() => shown(true), () => shown(false));
    } else {
        shown(false);
    }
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
    } else if (name === 'panel') {
        if (!page.input.playing) askForGame();
        page.speech.askPanel();
    } else if (name === 'mute') {
        page.speaker.setMuted(!page.speaker.muted);
        document.title = page.speaker.muted ? 'Torvel (sound off)' : 'Torvel';
        buttons.mute.setAttribute('aria-pressed', String(!page.speaker.muted));
    } else if (name === 'end') {
        if (page.input.playing) page.input.push([27]);  // Esc, as the key
    } else if (name === 'whole') {
        setWhole(buttons.whole.getAttribute('aria-pressed') !== 'true', true);
    } else if (name === 'takeback') {
        if (page.input.playing) {
            page.input.push([TakeBack]);
        } else {
            backToGame();
        }
    } else if (name === 'back') {
        backToGame();
    } else if (name === 'save') {
        if (program !== null) {
            program._TorvelSaveGame();
        } else {
            saveGame('');
        }
    } else if (name === 'open') {
        fileInput.click();
    } else if (name === 'pgn') {
        const today = new Date();
        saveFile(program !== null ? ask(program, '_TorvelRecordPgn', today.getFullYear(), today.getMonth() + 1,
            today.getDate()) : '', 'pgn', 'application/x-chess-pgn');
    } else if (name === 'fen') {
        copyFen();
    } else if (name.startsWith('review-')) {
        review(name);
    } else if (name === 'recent') {
        recent.open();
    }
}
