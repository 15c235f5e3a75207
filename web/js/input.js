// The page's input: the one place where the browser's events become the
// game's key codes and clicks, the page's own commands and the start of a
// game.
//
// Keys give the codes the desktop window gives: a character of Latin-1 its
// own code (so capital H, P, K, M move the cursor), Enter 13, Esc 27, and
// the keys a PC reports as 0 and a scan code (the arrows 72, 80, 75, 77;
// Home 71, PgUp 73, End 79, PgDn 81, Ins 82, Del 83).
// Keys held with Ctrl, Alt or Meta, the function keys and Tab are the
// browser's and are left to it, but for the page's own: F2 (a new game), F11
// and Alt+Enter (fullscreen), Ctrl+M (sound off and on), Backspace and
// Ctrl+Z (take back a move), Ctrl+S and Ctrl+O (save and open a game). `?`
// and `v` (keys the game ignores) are the page's too: they say the whole
// position and the panel's values; and so are Home, PgUp, PgDn and End,
// which the game ignores too: they step back through the game and return.
// Only keys typed with the game's screen focused, or nothing, are the
// game's (or start one): on a focused button, Enter and Space press it, Tab
// moves on, and the rest are the browser's, but for the page's own keys.
//
// A press of the mouse's main button, a pen or a finger on the screen is a
// click on the pixel of the game's 640 x 480 screen under it (the layout's
// sizes and places and the display's pixel ratio undone); which square that
// is, if any, is the game's to decide when it reads the click. A tap is one
// click: the mouse events and the click a browser makes up after it are
// not taken, and the screen neither scrolls nor zooms under the finger.

const ScanCodes = {
    ArrowUp: 72, ArrowDown: 80, ArrowLeft: 75, ArrowRight: 77,
    Home: 71, PageUp: 73, End: 79, PageDown: 81, Insert: 82, Delete: 83,
};
const SingleCodes = { Enter: 13, Escape: 27 };
const Modifiers = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'NumLock',
    'ScrollLock', 'Fn', 'OS', 'Hyper', 'Super']);

// As a PC's keyboard buffer, the queue holds a limited number of codes and
// clicks, and drops a key that does not fit whole, never silently (the
// page is told how many went since the queue was last empty); a new game
// or a takeback always goes in.
export const QueueCapacity = 255;

// What the queue holds, as the program reads it (src/backends/web/web_page.h):
// a key code 0..255, a click as ClickBase + y * 640 + x, NewGame or TakeBack.
const ClickBase = 256;
export const NewGame = -1;
export const TakeBack = -2;
// Looking back: the game as it stands again, or as it stood after move N
// (ReviewBase - N).
export const ReviewEnd = -3;
export const ReviewBase = -4;

// The keys that step through the game, and their commands.
const ReviewKeys = { Home: 'review-first', PageUp: 'review-previous', PageDown: 'review-next', End: 'review-last' };

// pageCommand names the page's own command of a key press, or null.
export function pageCommand(event) {
    if (event.key === 'F2' && !event.ctrlKey && !event.altKey && !event.metaKey) return 'newgame';
    if (event.key === 'F11') return 'fullscreen';
    if (event.key === '?' && !byBrowser(event)) return 'position';
    if (event.key === 'v' && !byBrowser(event)) return 'panel';
    if (event.key === 'Backspace' && !byBrowser(event)) return 'takeback';
    if (event.key.toLowerCase() === 'z' && event.ctrlKey && !event.altKey && !event.metaKey) return 'takeback';
    if (event.key === 'Enter' && event.altKey) return 'fullscreen';
    if (ReviewKeys[event.key] && !byBrowser(event) && !event.shiftKey) return ReviewKeys[event.key];
    // Not with Alt: Ctrl+Alt is AltGr on some keyboards, typing characters.
    if (event.ctrlKey && !event.altKey && !event.metaKey) {
        const command = { m: 'mute', s: 'save', o: 'open' }[event.key.toLowerCase()];
        if (command) return command;
    }
    return null;
}

function byBrowser(event) {
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    return (event.ctrlKey || event.altKey || event.metaKey) && !altGraph;
}

// gameCodes gives the key codes of a key press, or null for a key that is
// not the game's.
export function gameCodes(event) {
    if (event.isComposing || byBrowser(event)) return null;
    if (event.key in ScanCodes) return [0, ScanCodes[event.key]];
    if (event.key in SingleCodes) return [SingleCodes[event.key]];
    if (event.key.length === 1) {
        const code = event.key.charCodeAt(0);
        if (code <= 255) return [code];
    }
    return null;
}

// startsGame tells whether a key press may start a game: an ordinary key,
// not a modifier alone, nor a key of the browser's.
function startsGame(event) {
    if (event.repeat || event.isComposing || byBrowser(event) || Modifiers.has(event.key)) {
        return false;
    }
    return event.key !== 'Tab' && !/^F\d+$/.test(event.key);
}

// screenPixel gives the pixel of the game's screen that a point of the page
// (CSS pixels from the viewport's corner) shows on `canvas`, or null when the
// point lies outside it.
export function screenPixel(canvas, clientX, clientY) {
    const box = canvas.getBoundingClientRect();
    if (box.width <= 0 || box.height <= 0) return null;
    const x = Math.floor((clientX - box.left) * canvas.width / box.width);
    const y = Math.floor((clientY - box.top) * canvas.height / box.height);
    if (!(x >= 0 && y >= 0 && x < canvas.width && y < canvas.height)) return null;
    return { x, y };
}

export class Input {
    // `actions`: start() when a click or key asks for a game, command(name)
    // for the page's own keys, gesture() at each key or press of the person's
    // (which lets the browser play sound), dropped(count) when keys typed
    // ahead did not fit, pixelAt(x, y) for the game pixel
    // shown at a point (by default the one of `canvas` showing all of the
    // screen). Presses on `surface` are the game's.
    constructor(actions, canvas, surface = canvas) {
        this.actions = actions;
        this.canvas = canvas;
        this.playing = false;  // keys go to the game, not to starting one
        this.startsAfter = 0;  // events from before this time start no game
        this.queue = [];
        this.dropped = 0;      // keys that did not fit since the queue was last empty
        this.waiter = null;    // resolves the game's pending read
        window.addEventListener('keydown', (event) => this.onKey(event));
        document.addEventListener('click', (event) => this.onClick(event));
        surface.addEventListener('pointerdown', (event) => this.onPress(event));
        document.addEventListener('pointerup', () => this.actions.gesture());
        // The click a browser makes up after a tap: the tap was read already.
        surface.addEventListener('touchend', (event) => {
            if (this.playing && event.cancelable) event.preventDefault();
        }, { passive: false });
    }

    // play hands the keys to the game (true) or to starting one (false);
    // either way what was queued is dropped. A game ended at `time` is not
    // followed by a new one for events made before it, such as keys typed
    // ahead while the last turn was computed.
    play(on, time = 0) {
        this.playing = on;
        this.queue.length = 0;
        this.waiter = null;
        this.startsAfter = time;
    }

    // next resolves with what comes next (a key code, a click or NewGame),
    // waiting for it when nothing is queued.
    next() {
        if (this.queue.length > 0) return Promise.resolve(this.queue.shift());
        return new Promise((resolve) => { this.waiter = resolve; });
    }

    // hasQueued tells whether something waits to be read.
    hasQueued() {
        return this.queue.length > 0;
    }

    push(codes) {
        if (this.queue.length === 0) this.dropped = 0;
        if (this.queue.length + codes.length > QueueCapacity && codes.some((code) => code >= 0)) {
            this.actions.dropped?.(++this.dropped);
            return;
        }
        this.queue.push(...codes);
        if (this.waiter !== null) {
            const resolve = this.waiter;
            this.waiter = null;
            resolve(this.queue.shift());
        }
    }

    // newGame asks the game for a new game the next time it reads: what was
    // queued was for the game being left, and goes.
    newGame() {
        this.queue.length = 0;
        this.push([NewGame]);
    }

    // forGame tells whether a key went to the game's screen (or to nothing
    // in particular) rather than to one of the page's controls.
    forGame(event) {
        const target = event.target;
        return !target || target === this.canvas || target === document.body || target === document.documentElement ||
            target === window || target === document;
    }

    onKey(event) {
        // A controller's press, made by the page, is no gesture that lets the browser play sound.
        if (event.isTrusted !== false) this.actions.gesture();
        const command = pageCommand(event);
        if (command !== null) {
            event.preventDefault();
            if (!event.repeat) this.actions.command(command);
            return;
        }
        if (!this.forGame(event)) return;  // the control's: Enter and Space press it
        if (!this.playing) {
            if (!startsGame(event)) return;
            event.preventDefault();
            if (event.timeStamp >= this.startsAfter) this.actions.start();
            return;
        }
        const codes = gameCodes(event);
        if (codes === null) return;
        event.preventDefault();  // no scrolling by arrows, Space or PgDn
        this.push(codes);
    }

    onClick(event) {
        this.actions.gesture();
        if (!this.playing && event.button === 0 && event.timeStamp >= this.startsAfter) {
            this.actions.start();
        }
    }

    onPress(event) {
        this.actions.gesture();
        if (!this.playing || !event.isPrimary || event.button !== 0) return;
        event.preventDefault();  // no mouse events made up after a touch, no text selected
        const pixel = this.actions.pixelAt
            ? this.actions.pixelAt(event.clientX, event.clientY)
            : screenPixel(this.canvas, event.clientX, event.clientY);
        if (pixel !== null) this.push([ClickBase + pixel.y * this.canvas.width + pixel.x]);
    }
}
