// The games kept in the browser's storage: the one being played, so that the
// page opened again goes on with it, and the recent games it replaced, to go
// back to. The one place that touches the storage. The program writes and
// checks what is kept (src/app/web/kept_game.h); here it is only stored,
// under names of the page's own folder, so that two copies of the page on one
// site keep games each. A browser that has no storage, or refuses to store
// (private browsing, a full quota), leaves the games unkept, never broken.
//
// Each recent game's text is kept under a name of its own, and their list
// (newest first: id, when it was last played, its moves, the kings taken)
// under one more; what the list says is outside input, checked when read.

const Folder = new URL('.', location.href).pathname;
const Name = `torvel-game:${Folder}`;
const AboutName = `torvel-game-about:${Folder}`;
const ListName = `torvel-recent:${Folder}`;
const recentName = (id) => `${ListName}#${id}`;

// How many recent games are kept: the oldest goes when one more comes.
export const RecentKept = 20;

function storage() {
    try {
        return window.localStorage;  // even reading it may throw (storage blocked)
    } catch {
        return null;
    }
}

const full = (error) => error?.name === 'QuotaExceededError';

// keptGame gives the kept game's text, '' when there is none.
export function keptGame() {
    try {
        return storage()?.getItem(Name) ?? '';
    } catch {
        return '';
    }
}

// keptAbout tells how the kept game stands ({ at, moves, kings }, as the
// recent games are listed), null when none is kept.
export function keptAbout() {
    const store = storage();
    try {
        if (!store?.getItem(Name)) return null;
        const about = readAbout(store);
        return { at: Number.isFinite(about?.at) ? about.at : Date.now(), moves: about?.moves ?? null,
            kings: [1, 2, 3].includes(about?.kings) ? about.kings : 0 };
    } catch {
        return null;
    }
}

// keep stores `text` as the game ('' keeps none), standing as `about` says
// ({ moves, kings }); with `retire` the game kept until then goes to the
// recent games first. 1 when kept, 0 when the browser refused, -1 when its
// storage is full, even with the recent games let go: then what was kept
// stays as it was. `tell(text)` gives the player what had to be given up.
export function keep(text, about = { moves: 0, kings: 0 }, retire = false, tell = () => {}) {
    const store = storage();
    if (store === null) return 0;
    let retired = null;
    try {
        if (retire) retired = retireKept(store, tell);
        if (text === '') {
            store.removeItem(Name);
            store.removeItem(AboutName);
        } else {
            roomFor(store, () => store.setItem(Name, text), tell);
            try {
                store.setItem(AboutName, JSON.stringify({ moves: about.moves, kings: about.kings, at: Date.now() }));
            } catch {
                store.removeItem(AboutName);  // not known, rather than another game's
            }
        }
        return 1;
    } catch (error) {
        if (retired !== null) forgetRecent(retired);  // it is still the kept game
        return full(error) ? -1 : 0;
    }
}

// roomFor runs `write`, and while the storage is full lets the oldest recent
// game go to make room for it, telling the player once how many went.
function roomFor(store, write, tell) {
    let gone = 0;
    try {
        for (;;) {
            try {
                write();
                return;
            } catch (error) {
                const list = readList(store);
                if (!full(error) || list.length === 0) throw error;
                const oldest = list.pop();
                store.removeItem(recentName(oldest.id));
                writeList(store, list);
                ++gone;
            }
        }
    } finally {
        if (gone > 0) {
            tell(`the browser's storage was full, so the ${gone === 1 ? 'oldest recent game was' :
                `${gone} oldest recent games were`} let go to keep this one`);
        }
    }
}

// retireKept moves the kept game to the recent games, newest first; one with
// no move played is not worth going back to. Its id, or null.
function retireKept(store, tell) {
    const text = store.getItem(Name);
    if (!text) return null;
    const about = readAbout(store);
    if (about?.moves === 0) return null;
    const list = readList(store);
    const id = list.reduce((most, game) => Math.max(most, game.id + 1), 0);
    try {
        roomFor(store, () => store.setItem(recentName(id), text), tell);
    } catch (error) {
        if (!full(error)) throw error;
        tell('the browser\'s storage is full, so the game before this one could not be kept among the ' +
            'recent games; Save game keeps a game as a file');
        return null;
    }
    const now = readList(store);  // room made for it may have taken some
    now.unshift({ id, at: about?.at ?? Date.now(), moves: about?.moves ?? null, kings: about?.kings ?? 0 });
    while (now.length > RecentKept) store.removeItem(recentName(now.pop().id));
    writeList(store, now);
    return id;
}

function readAbout(store) {
    try {
        const about = JSON.parse(store.getItem(AboutName));
        return countOf(about?.moves) !== null ? about : null;
    } catch {
        return null;
    }
}

const countOf = (n) => (Number.isSafeInteger(n) && n >= 0 ? n : null);

// readList gives the recent games as listed, those that cannot be read left
// out.
function readList(store) {
    let list;
    try {
        list = JSON.parse(store.getItem(ListName) ?? '[]');
    } catch {
        return [];
    }
    if (!Array.isArray(list)) return [];
    const seen = new Set();
    const games = [];
    for (const game of list) {
        const id = countOf(game?.id);
        if (id === null || seen.has(id) || !Number.isFinite(game.at)) continue;
        seen.add(id);
        games.push({ id, at: game.at, moves: countOf(game.moves), kings: [1, 2, 3].includes(game.kings) ? game.kings : 0 });
    }
    return games.slice(0, RecentKept);
}

function writeList(store, list) {
    if (list.length === 0) {
        store.removeItem(ListName);
    } else {
        store.setItem(ListName, JSON.stringify(list));
    }
}

// recentGames lists the recent games, newest first: { id, at (when last
// played, ms), moves (null: not known), kings (1 White's taken, 2 Black's,
// 3 both) }.
export function recentGames() {
    const store = storage();
    if (store === null) return [];
    try {
        return readList(store).filter((game) => store.getItem(recentName(game.id)) !== null);
    } catch {
        return [];
    }
}

// forgetRecent deletes a recent game: true when it is gone.
export function forgetRecent(id) {
    const store = storage();
    if (store === null) return false;
    try {
        writeList(store, readList(store).filter((game) => game.id !== id));
        store.removeItem(recentName(id));
        return true;
    } catch {
        return false;
    }
}

// continueRecent makes a recent game the kept game, to go on with, and the
// game kept until then a recent one: true when done; when not, nothing has
// changed.
export function continueRecent(id, tell = () => {}) {
    const store = storage();
    if (store === null) return false;
    try {
        const game = readList(store).find((g) => g.id === id);
        const text = store.getItem(recentName(id));
        if (game === undefined || text === null) return false;
        const retired = retireKept(store, tell);
        forgetRecent(id);
        try {
            store.setItem(Name, text);  // the room it had as a recent game
        } catch (error) {
            // As it was: the chosen one listed again in the room it left, the
            // other still the kept game (a refused write changes nothing).
            store.setItem(recentName(id), text);
            writeList(store, [game, ...readList(store)].sort((a, b) => b.at - a.at));
            if (retired !== null) forgetRecent(retired);
            throw error;
        }
        try {
            store.setItem(AboutName, JSON.stringify({ moves: game.moves, kings: game.kings, at: game.at }));
        } catch {
            store.removeItem(AboutName);  // not known, rather than another game's
        }
        return true;
    } catch {
        return false;
    }
}
