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
// The stick points once its larger axis is past half way, and stops once that
// axis is back under a third.
const StickPressAt = 0.5;
const StickReleaseAt = 1 / 3;

const ButtonKeys = new Map([
    [0, { key: 'Enter' }], [1, { key: 'Backspace' }], [8, { key: 'm', ctrlKey: true }], [9, { key: 'F2' }],
    [12, { key: 'ArrowUp' }], [13, { key: 'ArrowDown' }], [14, { key: 'ArrowLeft' }], [15, { key: 'ArrowRight' }],
]);
const Directions = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight']);

// stickDirection: the arrow key a stick at (x, y) points to (y grows
// downwards), given the one it pointed to before (null: none); null in its
// dead zone. Of the two axes the larger one counts.
export function stickDirection(x, y, before) {
    const larger = Math.max(Math.abs(x), Math.abs(y));
    if (!(larger >= StickReleaseAt) || (before === null && larger < StickPressAt)) return null;
    if (Math.abs(x) > Math.abs(y)) return x < 0 ? 'ArrowLeft' : 'ArrowRight';
    return y < 0 ? 'ArrowUp' : 'ArrowDown';
}

// keyPress: a press of a key as the page's input reads a keydown event.
function keyPress(fields, repeat, timeStamp) {
    return { ctrlKey: false, altKey: false, metaKey: false, shiftKey: false, isComposing: false,
        getModifierState: () => false, preventDefault() {}, ...fields, repeat, timeStamp };
}

function browser() {
    return {
        gamepads: () => navigator.getGamepads(),
        listen: (target, type, run) => target.addEventListener(type, run),
        visible: () => document.visibilityState !== 'hidden',
        frame: (run) => requestAnimationFrame(run),
        cancel: (id) => cancelAnimationFrame(id),
        now: () => performance.now(),
    };
}

export class Gamepads {
    // `press(event)`: a key pressed, as a keydown event's fields; `shown(on)`:
    // whether a controller is there (the help names its buttons). `env`: the
    // browser's objects, stood in for by tests.
    constructor(press, shown, env = browser()) {
        this.press = press;
        this.shown = shown;
        this.env = env;
        this.pads = new Map();  // index -> { buttons: [pressed], stick: key or null }
        this.held = null;       // { key, index, byStick, nextAt }
        this.lastUsed = -1;
        this.frameId = null;
        env.listen(window, 'gamepadconnected', (event) => this.connected(event.gamepad.index));
        env.listen(window, 'gamepaddisconnected', (event) => this.disconnected(event.gamepad.index));
        env.listen(document, 'visibilitychange', () => this.schedule());
    }

    connected(index) {
        if (!this.pads.has(index)) this.pads.set(index, { buttons: [], stick: null });
        this.shown(true);
        this.schedule();
    }

    disconnected(index) {
        this.pads.delete(index);
        if (this.held !== null && this.held.index === index) this.held = null;
        if (this.pads.size === 0) this.shown(false);
        this.schedule();
    }

    // schedule reads the controllers at the next frame while there is one and
    // the page is seen, and stops reading them otherwise. What is held while
    // the page is hidden does not repeat.
    schedule() {
        const wanted = this.pads.size > 0 && this.env.visible();
        if (wanted && this.frameId === null) {
            this.frameId = this.env.frame(() => this.poll());
        } else if (!wanted && this.frameId !== null) {
            this.env.cancel(this.frameId);
            this.frameId = null;
            this.held = null;
        }
    }

    poll() {
        this.frameId = null;
        const now = this.env.now();
        for (const pad of this.env.gamepads()) {
            if (pad && pad.connected !== false && this.pads.has(pad.index)) this.read(pad, now);
        }
        const held = this.held;
        if (held !== null && now >= held.nextAt) {
            // A late frame repeats once: a keyboard's repeat does not pile up.
            held.nextAt = now + RepeatIntervalMs;
            this.press(keyPress({ key: held.key }, true, now));
        }
        this.schedule();
    }

    read(pad, now) {
        const state = this.pads.get(pad.index);
        if (pad.mapping !== 'standard') return;  // its buttons' meanings are unknown
        for (const [button, fields] of ButtonKeys) {
            const control = pad.buttons[button];
            const down = control !== undefined && (control.pressed || control.value > 0.5);
            const before = state.buttons[button] === true;
            state.buttons[button] = down;
            if (down && !before) {
                this.lastUsed = pad.index;
                if (Directions.has(fields.key)) {
                    this.hold(fields.key, pad.index, false, now);
                } else {
                    this.press(keyPress(fields, false, now));
                }
            } else if (!down && before && this.isHeld(fields.key, pad.index, false)) {
                this.held = null;
            }
        }
        const stick = stickDirection(pad.axes[0] || 0, pad.axes[1] || 0, state.stick);
        if (stick === state.stick) return;
        if (state.stick !== null && this.isHeld(state.stick, pad.index, true)) this.held = null;
        state.stick = stick;
        if (stick !== null) {
            this.lastUsed = pad.index;
            this.hold(stick, pad.index, true, now);
        }
    }

    isHeld(key, index, byStick) {
        const held = this.held;
        return held !== null && held.key === key && held.index === index && held.byStick === byStick;
    }

    hold(key, index, byStick, now) {
        this.held = { key, index, byStick, nextAt: now + RepeatDelayMs };
        this.press(keyPress({ key }, false, now));
    }

    // rumble shakes the controller used last, briefly, where the browser can.
    rumble() {
        const pad = this.pads.has(this.lastUsed) ? this.env.gamepads()[this.lastUsed] : null;
        if (!pad) return;
        const effect = { duration: 120, strongMagnitude: 0.4, weakMagnitude: 0.4 };
        if (pad.vibrationActuator && pad.vibrationActuator.playEffect) {
            pad.vibrationActuator.playEffect('dual-rumble', effect).catch(() => {});
        } else if (pad.hapticActuators && pad.hapticActuators[0]) {
            pad.hapticActuators[0].pulse(effect.strongMagnitude, effect.duration).catch(() => {});
        }
    }
}
