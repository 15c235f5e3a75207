// The moves played so far, listed beside the screen in standard algebraic
// notation ("1. e4 e6", "4. Bxc6 dxc6"), each said in words to a screen
// reader. They are the game's own record, asked of the program each time the
// game waits (src/app/web/record_view.h), never read from its screen: only
// the pairs changed since it last asked (new ones, or those after a
// takeback's mark) are read and drawn again.

export class MoveList {
    // `list`: the <ol> the moves are shown in, in a box that scrolls;
    // pick(move): a pair clicked, to show the game after it.
    constructor(list, pick = () => {}) {
        this.list = list;
        this.scroll = undefined;  // the frame that scrolls to the last move
        list.addEventListener('click', (event) => {
            const item = event.target.closest('li');
            if (item !== null) pick([...list.children].indexOf(item) + 1);
        });
    }

    // mark marks the pair the screen stands after while looking back
    // (0: start-up, null: none).
    mark(move) {
        [...this.list.children].forEach((item, i) => {
            if (i + 1 === move) {
                item.setAttribute('aria-current', 'true');
                item.scrollIntoView({ block: 'nearest' });
            } else {
                item.removeAttribute('aria-current');
            }
        });
    }

    // update reads the record of `program` (the game's module, waiting);
    // ask(call, ...args) asks it a question and gives the text it answers.
    update(program, ask) {
        const items = this.list.children, count = program._TorvelRecordMoves();
        const from = Math.min(program._TorvelRecordUntouched(), count, items.length);
        if (from === items.length && from === count) return;
        while (items.length > from) items[items.length - 1].remove();
        if (count > from) {
            for (const line of ask('_TorvelRecordList', from).split('\n')) {
                if (line === '') continue;
                const [shown, words] = line.split('\t');
                const item = document.createElement('li');
                // Each move is kept whole on its line: a pair too wide for the
                // box breaks between its two moves only.
                const [, number, white, black] = /^(\S+) (\S+(?:, king taken)?)(?: (.+))?$/.exec(shown) || [, '', shown];
                const move = (text) => Object.assign(document.createElement('span'), { className: 'move', textContent: text });
                item.replaceChildren(number ? `${number} ` : '', move(white), ...(black ? [' ', move(black)] : []));
                item.setAttribute('aria-label', words);
                this.list.append(item);
            }
        }
        // Scrolled to the last move once the page is laid out anyway: asking
        // for its height now would lay the page out in the middle of a turn.
        if (this.scroll === undefined) {
            this.scroll = requestAnimationFrame(() => {
                this.scroll = undefined;
                const box = this.list.parentElement;
                box.scrollTop = box.scrollHeight;
            });
        }
    }

    text() {
        return [...this.list.children].map((item) => item.textContent);
    }
}
