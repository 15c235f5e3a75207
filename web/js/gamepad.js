// The page's game controllers, by the Gamepad API's standard mapping. Each
// control stands for a key and is handed to the page's input as that key's
// press, so a controller does nothing a keyboard would not:
//   d-pad, left stick  the arrows (repeated while held, as a keyboard does)
//   A (0)              Enter
//   B (1)              Backspace: take back a move
//   Start (9)          F2: a new game
//   Back (8)           Ctrl+M: the sound off and on
// The API tells of no press: the controllers are read once an animation
// frame, and only while one is connected and the page is visible, so that a
// page without one costs nothing more.

// The repeat of a held direction: after half a second, then 30 times a
// second, as desktop keyboards repeat by default.
export const RepeatDelayMs = 500;
export const RepeatIntervalMs = 33;

// The keys of the buttons, by their index in the standard mapping.
const Keys = ['Enter', 'Backspace', , , , , , , 'm', 'F2', , , 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight'];

// stickDirection: the arrow key a stick at (x, y) points to (y grows
// downwards), given the one it pointed to before (null: none); null in its
// dead zone. It points once its larger axis is past half way, and stops once
// that axis is back under a third; of the two axes the larger one counts.
export function stickDirection(x, y, before) {
    const larger = Math.max(Math.abs(x), Math.abs(y));
    if (!(larger >= (before === null ? 0.5 : 1 / 3))) return null;
    if (Math.abs(x) > Math.abs(y)) return x < 0 ? 'ArrowLeft' : 'ArrowRight';
    return y < 0 ? 'ArrowUp' : 'ArrowDown';
}

// watchGamepads hands `press(event)` each key a controller presses, as the
// fields of the keydown event the page's input reads, and tells `shown(on)`
// whether a controller is there (the help names its buttons). It gives
// rumble(), which shakes the controller pressed last, briefly, where the
// browser can.
export function watchGamepads(press, shown) {
    const pads = new Map();  // index -> { down: buttons pressed, stick: its key or null }
    // The arrow held: its key, what holds it (a controller's stick: its
    // state; its d-pad: the state's buttons) and when it next repeats.
    let held = null;
    let used = -1;           // the controller pressed last
    let frame = 0;

    // schedule reads the controllers at the next frame while there is one
    // and the page is seen, and stops reading them otherwise; what was held
    // while the page was hidden does not repeat.
    const schedule = () => {
        const wanted = pads.size > 0 && document.visibilityState !== 'hidden';
        if (wanted && !frame) {
            frame = requestAnimationFrame(poll);
        } else if (!wanted && frame) {
            cancelAnimationFrame(frame);
            frame = 0;
            held = null;
        }
    };
    const letGo = (key, by) => {
        if (held && held.key === key && held.by === by) held = null;
    };
    // hit presses a key; an arrow stays held, to repeat.
    const hit = (key, index, by, now) => {
        used = index;
        if (key.startsWith('Arrow')) held = { key, by, at: now + RepeatDelayMs };
        press({ key, ctrlKey: key === 'm', repeat: false, timeStamp: now, isTrusted: false, preventDefault() {} });
    };
    const read = (pad, state, now) => {
        Keys.forEach((key, button) => {
            const control = pad.buttons[button];
            const down = Boolean(control && (control.pressed || control.value > 0.5));
            const was = state.down[button];
            state.down[button] = down;
            if (down && !was) {
                hit(key, pad.index, state.down, now);
            } else if (was && !down) {
                letGo(key, state.down);
            }
        });
        const stick = stickDirection(pad.axes[0] || 0, pad.axes[1] || 0, state.stick);
        if (stick === state.stick) return;
        letGo(state.stick, state);
        state.stick = stick;
        if (stick) hit(stick, pad.index, state, now);
    };
    function poll() {
        frame = 0;
        const now = performance.now();
        for (const pad of navigator.getGamepads()) {
            const state = pad && pad.mapping === 'standard' && pads.get(pad.index);
            if (state) read(pad, state, now);
        }
        if (held && now >= held.at) {
            // A late frame repeats once: a keyboard's repeat does not pile up.
            held.at = now + RepeatIntervalMs;
            press({ key: held.key, repeat: true, timeStamp: now, isTrusted: false, preventDefault() {} });
        }
        schedule();
    }

    addEventListener('gamepadconnected', (event) => {
        pads.set(event.gamepad.index, { down: [], stick: null });
        shown(true);
        schedule();
    });
    addEventListener('gamepaddisconnected', (event) => {
        const state = pads.get(event.gamepad.index);
        if (held && state && (held.by === state || held.by === state.down)) held = null;
        pads.delete(event.gamepad.index);
        if (pads.size === 0) shown(false);
        schedule();
    });
    document.addEventListener('visibilitychange', schedule);
    return {
        rumble() {
            const pad = pads.has(used) && navigator.getGamepads()[used];
            const actuator = pad && pad.vibrationActuator;
            if (actuator && actuator.playEffect) {
                actuator.playEffect('dual-rumble', { duration: 120, strongMagnitude: 0.4, weakMagnitude: 0.4 })
                    .catch(() => {});
            }
        },
    };
}
