// What the page tells beside the game's screen: the notices in the line
// under it, and the lines said for a screen reader.

// The line under the screen, as the window's title: "Torvel — " and the
// notice, a brief one while it lasts, else the standing one; nothing at all
// without a notice. The line keeps its height either way, so the screen
// above it never moves.
export class NoticeLine {
    constructor(element) {
        this.element = element;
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
        const text = this.brief || this.standing;
        this.element.textContent = text === '' ? '' : `Torvel \u2014 ${text}`;
    }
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
