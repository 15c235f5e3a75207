// The game kept in the browser's storage, so that the page opened again goes
// on with it: the one place that touches the storage. The program writes and
// checks what is kept (src/app/web/kept_game.h); here it is only stored, under a
// name of the page's own folder, so that two copies of the page on one site
// keep a game each. A browser that has no storage, or refuses to store
// (private browsing, a full quota), leaves the game unkept, never broken.

const Name = `torvel-game:${new URL('.', location.href).pathname}`;

function storage() {
    try {
        return window.localStorage;  // even reading it may throw (storage blocked)
    } catch {
        return null;
    }
}

// keptGame gives the kept game's text, '' when there is none.
export function keptGame() {
    try {
        return storage()?.getItem(Name) ?? '';
    } catch {
        return '';
    }
}

// keep stores `text` as the game ('' keeps none): 1 when kept, 0 when the
// browser refused, -1 when its storage is full.
export function keep(text) {
    try {
        const store = storage();
        if (store === null) return 0;
        if (text === '') {
            store.removeItem(Name);
        } else {
            store.setItem(Name, text);
        }
        return 1;
    } catch (error) {
        return error?.name === 'QuotaExceededError' ? -1 : 0;
    }
}
