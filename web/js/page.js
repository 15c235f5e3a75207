// The page: the screen, the keys, the speaker and the log put together, and
// the life of a game in it. window.torvelState says where it stands:
//   "loading"  the program is being fetched          "ready"  a click or key starts a game
//   "running"  the program works                     "waiting"  it waits for a key
//   "ended"    it ended (Esc); a click or key starts a new game
// With ?log the event log of the game is kept in window.torvelLog; with
// ?fast the waits are recorded but not waited out.
import { loadProgram, startGame } from './game.js';
import { Input } from './input.js';
import { EventLog } from './log.js';
import { Speaker } from './sound.js';
import { Screen } from './screen.js';

const options = new URLSearchParams(location.search);
const notice = document.getElementById('notice');
const page = {
    screen: new Screen(document.getElementById('screen'), document.getElementById('stage')),
    speaker: new Speaker(),
    log: new EventLog(options.has('log')),
    fast: options.has('fast'),
    input: null,
    state: setState,
    end: endGame,
};
page.input = new Input({ start: askForGame, command: runCommand });

let startAsked = false;  // a click or key came while the program was loading
setState('loading');
loadProgram().then(() => {
    setState('ready');
    if (startAsked) beginGame();
}, (error) => showNotice(`Torvel could not be loaded: ${error.message}`));

function setState(name) {
    window.torvelState = name;
}

function showNotice(text) {
    notice.textContent = text;
    notice.hidden = false;
}

function askForGame() {
    if (window.torvelState === 'loading') {
        startAsked = true;
    } else if (window.torvelState === 'ready' || window.torvelState === 'ended') {
        beginGame();
    }
}

// beginGame starts the program from start-up; the click or key that asked
// for it is not the game's.
function beginGame() {
    page.speaker.unlock();
    notice.hidden = true;
    page.input.play(true);
    page.log.begin();
    setState('running');
    startGame(page).catch((error) => endGame(1, `the program could not start: ${error.message}`));
}

function endGame(code, error) {
    if (window.torvelState === 'ended') return;
    setState('ended');
    page.speaker.quiet();
    page.input.play(false, performance.now());
    const why = error !== null ? `: ${error}` : code !== 0 ? ` (exit code ${code})` : '';
    showNotice(`The game has ended${why}. Click or press a key for a new game.`);
}

function runCommand(name) {
    if (name === 'fullscreen') {
        page.screen.toggleFullscreen();
    } else if (name === 'mute') {
        page.speaker.setMuted(!page.speaker.muted);
        document.title = page.speaker.muted ? 'Torvel (sound off)' : 'Torvel';
    }
}
