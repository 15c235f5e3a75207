// What the page tells beside the game's screen: the notices in the line
// under it, and the lines said for a screen reader.

// The game's notices name the desktop's keys; on a touch screen the page
// names the control to tap instead.
const TouchWords = [['(F2: new game)', '(tap New game)']];

// inPlayersWords gives a notice as said to a player of a touch screen
// (`coarse`) or of a keyboard.
export function inPlayersWords(text, coarse) {
    if (!coarse) return text;
    for (const [keys, taps] of TouchWords) text = text.replace(keys, taps);
    return text;
}

// The line next to the screen: the notice, a brief one while it lasts, else
// the standing one; nothing at all without a notice. The line keeps its size
// either way, so the screen never moves; a notice too long for it is written
// smaller until it fits.
export class NoticeLine {
    constructor(element, coarse = false) {
        this.element = element;
        this.coarse = coarse;
        this.standing = '';
        this.brief = '';
        this.timer = null;
    }

    show(text) {
        this.standing = text;
        this.update();
    }

    flash(text, ms) {
        clearTimeout(this.timer);
        this.timer = null;
        this.brief = text;
        if (text !== '') {
            this.timer = setTimeout(() => {
                this.timer = null;
                this.brief = '';
                this.update();
            }, ms);
        }
        this.update();
    }

    // clear takes every notice away (a new program starts).
    clear() {
        this.standing = '';
        this.flash('', 0);
    }

    update() {
        const element = this.element;
        element.textContent = inPlayersWords(this.brief || this.standing, this.coarse);
        if (!element.classList) return;  // not laid out (the scripts' own tests)
        element.classList.remove('smaller', 'smallest');
        for (const size of ['smaller', 'smallest']) {
            if (!overflows(element)) break;
            element.classList.add(size);
        }
    }
}

// overflows tells whether the text reaches outside its box, on any side (a
// centred text that overflows does so at both ends).
function overflows(element) {
    if (element.firstChild === null) return false;
    const range = document.createRange();
    range.selectNodeContents(element);
    const text = range.getBoundingClientRect(), box = element.getBoundingClientRect();
    return text.top < box.top - 0.5 || text.bottom > box.bottom + 0.5 ||
        text.left < box.left - 0.5 || text.right > box.right + 0.5;
}

// The lines said: each added to a polite live region (role "log"), which a
// screen reader announces when the page is idle; the last ones stay, so that
// they can be read again.
const KeptLines = 40;

export class SaidLines {
    constructor(element) {
        this.element = element;
    }

    say(text) {
        const line = document.createElement('p');
        line.textContent = text;
        this.element.append(line);
        while (this.element.childElementCount > KeptLines) this.element.firstElementChild.remove();
    }
}
