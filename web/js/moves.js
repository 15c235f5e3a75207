// The moves played so far, as the panel writes them ("1. E2-E4 E7-E6"),
// listed beside the screen. They are the game's own texts: each text the
// game draws comes to the page as a line of its event log, and the values
// written on the panel's "White:" and "Black:" rows are its moves. The
// panel draws its labels afresh at start-up, so a new game, or a game
// replayed from start-up (a reload, a take back), begins an empty list.

// A drawn text in the log: text X Y COLOUR SIZE "TEXT".
const Drawn = /^text (\d+) (\d+) (\d+) \d+ "(.*)"$/;
// A move's text: its number, then the move ("12. HB8:C6", "1.  E2-E4").
const Move = /^(\d+)\.\s*(\S+)$/;

export class MoveList {
    // `list`: the <ol> the moves are shown in, in a box that scrolls.
    constructor(list) {
        this.list = list;
        this.rows = {};  // the panel's label rows: y -> label
        this.moves = []; // [white, black] of each move, in order
        this.scroll = undefined;  // the frame that scrolls to the last move
    }

    // line takes a line of the event log.
    line(text) {
        const drawn = Drawn.exec(text);
        if (drawn === null || drawn[3] === '0') return;  // colour 0 erases
        const y = Number(drawn[2]), value = drawn[4].trim();
        if (value.endsWith(':')) {
            if (value === 'White:') {
                this.rows = {};
                this.set([]);
            }
            this.rows[y] = value;
            return;
        }
        // A value is written on the row of the nearest label at or above it.
        let row = -1;
        for (const at of Object.keys(this.rows).map(Number)) {
            if (at <= y && at > row) row = at;
        }
        const label = this.rows[row], move = Move.exec(value);
        if (move === null || (label !== 'White:' && label !== 'Black:')) return;
        const number = Number(move[1]), moves = this.moves.slice(0, number);
        if (label === 'White:') {
            moves.length = number - 1;
            moves.push([move[2], '']);
        } else if (moves.length === number) {
            moves[number - 1] = [moves[number - 1][0], move[2]];
        }
        this.set(moves);
    }

    // played: the game has `count` White moves (its move number); moves
    // beyond them were taken back.
    played(count) {
        if (this.moves.length > count) this.set(this.moves.slice(0, count));
    }

    text() {
        return this.moves.map(([white, black], i) => `${i + 1}. ${white}${black ? ` ${black}` : ''}`);
    }

    // set shows `moves`, touching only the items whose text changed: the
    // panel writes its values again and again in a turn, mostly unchanged.
    set(moves) {
        this.moves = moves;
        const lines = this.text(), items = this.list.children;
        let changed = false;
        while (items.length > lines.length) {
            items[items.length - 1].remove();
            changed = true;
        }
        lines.forEach((line, i) => {
            if (i < items.length && items[i].textContent === line) return;
            const item = i < items.length ? items[i] : this.list.appendChild(document.createElement('li'));
            // Each move is kept whole on its line: a pair too wide for the
            // box breaks between its two moves only.
            const [white, black] = moves[i];
            const move = (text) => Object.assign(document.createElement('span'), { className: 'move', textContent: text });
            item.replaceChildren(`${i + 1}. `, move(white), ...(black ? [' ', move(black)] : []));
            changed = true;
        });
        // Scrolled to the last move once the page is laid out anyway: asking
        // for its height now would lay the page out in the middle of a turn.
        if (changed && this.scroll === undefined) {
            this.scroll = requestAnimationFrame(() => {
                this.scroll = undefined;
                const box = this.list.parentElement;
                box.scrollTop = box.scrollHeight;
            });
        }
    }
}
