// The list of recent games: the games a new game, an opened file or a game
// gone back to has replaced, newest first, each with when it was last
// played, its moves and how it stands, a button to go on with it and one to
// delete it. A modal dialog: the keys, clicks and taps in it are its own
// (Tab between its buttons, Esc or Close to leave), never the game's.
import { forgetRecent, keep, recentGames } from './kept.js';

// The id of the game before a new one, kept until its first move.
export const Held = 'held';

const Standings = ['playing', 'your king taken', 'Black\u2019s king taken', 'both kings taken'];

// describe says what a recent game is, in a player's words.
export function describe(game, locale = undefined) {
    const when = new Date(game.at).toLocaleString(locale, { dateStyle: 'medium', timeStyle: 'short' });
    const moves = game.moves === null ? '' : `${game.moves} ${game.moves === 1 ? 'move' : 'moves'}, `;
    return `${when}: ${moves}${Standings[game.kings] ?? Standings[0]}`;
}

export class RecentList {
    // `dialog` holds a list `ol` and a Close button; goOn(id) is asked to go
    // on with a game, closed() when the list is left, tell(text) says what
    // was done; held() tells how the game before a new one stands while the
    // browser still keeps it in the kept game's place (null: none), the
    // first of the list then, as id Held.
    constructor(dialog, { goOn, closed, tell, held }) {
        this.dialog = dialog;
        this.list = dialog.querySelector('ol');
        this.none = dialog.querySelector('.none');
        this.actions = { goOn, closed, tell, held };
        // Keys and clicks in the list go no further: the page's own would
        // take them for the game's, or for the start of one.
        dialog.addEventListener('keydown', (event) => event.stopPropagation());
        dialog.addEventListener('click', (event) => {
            event.stopPropagation();
            if (event.target === dialog) this.close();  // beside the list, on its backdrop
        });
        dialog.addEventListener('close', () => this.actions.closed());
        dialog.querySelector('.close').addEventListener('click', () => this.close());
    }

    get isOpen() {
        return this.dialog.open;
    }

    open() {
        this.fill();
        if (!this.dialog.open) this.dialog.showModal();
        (this.list.querySelector('button') ?? this.dialog.querySelector('.close')).focus();
    }

    close() {
        if (this.dialog.open) this.dialog.close();
    }

    fill() {
        const games = recentGames();
        const before = this.actions.held();
        if (before !== null) games.unshift({ ...before, id: Held });
        this.list.replaceChildren(...games.map((game, i) => this.item(game, i + 1)));
        this.none.hidden = games.length > 0;
    }

    item(game, number) {
        const item = document.createElement('li');
        const text = document.createElement('span');
        const said = describe(game);
        text.textContent = said;
        const button = (label, name, act) => {
            const b = document.createElement('button');
            b.type = 'button';
            b.textContent = label;
            b.setAttribute('aria-label', `${label} recent game ${number}, ${said}`);
            b.dataset.recent = name;
            b.addEventListener('click', act);
            return b;
        };
        item.append(text, button('Continue', 'continue', () => {
            this.close();
            this.actions.goOn(game.id);
        }), button('Delete', 'delete', () => {
            const next = item.nextElementSibling ?? item.previousElementSibling;
            const at = next ? [...this.list.children].indexOf(next) - (next === item.nextElementSibling ? 1 : 0) : -1;
            if (game.id === Held ? keep('') === 1 : forgetRecent(game.id)) {
                this.actions.tell(`the recent game of ${said} was deleted`);
            } else {
                this.actions.tell('the browser refused to delete that game');
            }
            this.fill();
            // The focus stays in the list, on the game that took its place.
            const buttons = this.list.children[at]?.querySelectorAll('button');
            (buttons?.[1] ?? this.dialog.querySelector('.close')).focus();
        }));
        return item;
    }
}
