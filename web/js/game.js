// The program: compiled once, and run as a fresh instance for each game, so
// that a new game starts from start-up with all of its state back to zero.
// Its backend's calls (src/backends/web/web_page.cpp) arrive at the object
// made here, which hands them to the page's screen, input, speaker and log.
import createTorvel from '../torvel.js';

let compiled = null;

// loadProgram fetches and compiles the program, once, compiling it while it
// arrives where the server says it is WebAssembly.
export function loadProgram() {
    if (compiled === null) {
        compiled = fetch(new URL('torvel.wasm', document.baseURI)).then((response) => {
            if (!response.ok) throw new Error(`torvel.wasm: ${response.status} ${response.statusText}`);
            const type = response.headers.get('Content-Type') || '';
            if (WebAssembly.compileStreaming && type.split(';')[0].trim() === 'application/wasm') {
                return WebAssembly.compileStreaming(response);
            }
            return response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
        });
    }
    return compiled;
}

// startGame runs a new instance of the program. `page` holds the screen,
// input, speaker, log and speech, `fast` (waits not waited out), and the callbacks
// state(name), end(code, error), notice(text), flash(text, ms), say(text), refused(),
// report(line), waits(module) (the game waits for the player), keptGame(),
// keep(text, moves, kings, retire) (1 kept, 0 refused, -1 storage full),
// afresh() (a new game: the kept one is the game before it), returnToKept()
// (go on with the kept game, dropping this program), openedGame() (the text
// of the file being opened), saveGame(text), answer(text) (the program's
// answer to the page's question) and reviewing(move, of, text) (the screen
// shows the game after that move; move < 0: as it stands).
export async function startGame(page) {
    const program = await loadProgram();
    // The module's settings become the module, with the program's exports.
    const module = {
        instantiateWasm(imports, receive) {
            WebAssembly.instantiate(program, imports)
                .then((instance) => receive(instance, program))
                .catch((error) => page.end(1, `the program could not start: ${error.message}`));
            return {};
        },
        onAbort(what) {
            page.end(1, `the program stopped: ${what}`);
        },
    };
    module.torvelPage = backendCalls(page, module);
    return createTorvel(module);
}

// showStartUp shows the start-up screen before a game is started: a
// throwaway instance of the program draws it on a backend that sounds
// nothing, waits for nothing, keeps and logs nothing, and stops for good at
// the first wait for a key, so that the game's start-up, with its tone,
// stays the game's own. `shows()` tells whether its picture is still
// wanted (no game has begun meanwhile).
export async function showStartUp(screen, shows) {
    const program = await loadProgram();
    const never = () => new Promise(() => {});
    const none = () => {};
    const module = {
        instantiateWasm(imports, receive) {
            WebAssembly.instantiate(program, imports).then((instance) => receive(instance, program), none);
            return {};
        },
        onAbort: none,
        // Whatever else the backend asks of the page, the answer is no.
        torvelPage: new Proxy({
            open: () => screen.canDraw(),
            show(rgba, first, count) {
                if (shows()) screen.show(rgba.slice(), first, count);
            },
            nextInput: never, wait: () => Promise.resolve(), keptGame: () => '', openedGame: () => '',
        }, { get: (calls, name) => (name in calls ? calls[name] : none) }),
    };
    await createTorvel(module);
}

// backendCalls: what the program's backend asks of the page.
function backendCalls(page, module) {
    // When the picture shown just before a wait was shown, -1 when something
    // else came between: a wait counts from the showing of its picture, so
    // that Delay takes the time it asks for in all.
    let shownAt = -1;
    return {
        open: () => page.screen.canDraw(),
        show(rgba, first, count) {
            shownAt = performance.now();
            page.screen.show(rgba, first, count);
        },
        async nextInput() {
            shownAt = -1;
            page.waits(module);
            page.state('waiting');
            if (!page.input.hasQueued()) page.speech.gameWaits(module);
            const input = await page.input.next();
            page.speech.inputRead(input, module);
            page.state('running');
            return input;
        },
        wait(ms) {
            const start = shownAt >= 0 ? shownAt : performance.now();
            shownAt = -1;
            if (page.fast) return Promise.resolve();
            const left = Math.max(0, start + ms - performance.now());
            return new Promise((resolve) => setTimeout(resolve, left));
        },
        tone(hz) {
            shownAt = -1;
            page.speaker.tone(hz);
        },
        quiet() {
            shownAt = -1;
            page.speaker.quiet();
        },
        report: (line) => page.report(line),
        end: (code) => page.end(code, null),
        notice: (text) => page.notice(text),
        flash: (text, ms) => page.flash(text, ms),
        say: (text) => page.say(text),
        refused: () => page.refused(),
        keptGame: () => page.keptGame(),
        keep: (text, moves, kings, retire) => page.keep(text, moves, kings, retire),
        afresh: () => page.afresh(),
        returnToKept: () => page.returnToKept(),
        openedGame: () => page.openedGame(),
        saveGame: (text) => page.saveGame(text),
        answer: (text) => page.answer(text),
        reviewing: (move, of, text) => page.reviewing(move, of, text),
    };
}
