// The page's speaker: the one place that sounds. A tone is a square wave of
// exactly the frequency asked for, from Sound to NoSound: one oscillator,
// made once, whose frequency changes and whose output is let through while a
// tone sounds. The audio context runs from the first tone and through the
// short silences between the tones of a game (starting it again takes long
// enough to cut a short tone); it is suspended after a few seconds of
// silence, so that a waiting page does no audio work at all.

// The level of the desktop's tones (6000 of 32767).
const Level = 6000 / 32767;
// The silence after which the context is suspended.
export const SilenceMs = 2000;

export class Speaker {
    // `warn(text)` tells the person that the sound does not work.
    constructor(warn = () => {}) {
        this.warn = warn;
        this.context = null;
        this.oscillator = null;
        this.output = null;
        this.muted = false;
        this.wantedHz = 0;  // the tone the game asked for, 0 when silent
        this.heardHz = 0;   // the tone sounding now
        this.idle = true;   // silent for long enough to suspend the context
        this.silence = null;  // the timer that ends a silence
        this.switching = false;  // a suspend or resume of the context is under way
        this.failed = '';  // why the context cannot be switched, once told
    }

    // unlock makes the audio context, which browsers allow once the page has
    // had a click or key from the person.
    unlock() {
        if (this.context !== null || typeof AudioContext === 'undefined') return;
        const context = new AudioContext();
        this.context = context;
        this.output = new GainNode(context, { gain: 0 });
        this.output.connect(context.destination);
        this.oscillator = new OscillatorNode(context, { type: 'square', frequency: 440 });
        this.oscillator.connect(this.output);
        this.oscillator.start();
        // A context the system interrupted, or that stopped on its own, is
        // set right when its state changes, not by asking again and again.
        context.addEventListener('statechange', () => this.settle());
        this.apply();
        this.settle();
    }

    tone(hz) {
        this.wantedHz = hz;
        this.apply();
    }

    quiet() {
        this.wantedHz = 0;
        this.apply();
    }

    // While muted the speaker stays silent; the game's tones keep their time,
    // and one still sounding when the sound comes back on is heard again.
    setMuted(muted) {
        this.muted = muted;
        this.apply();
    }

    apply() {
        const hz = this.muted || this.context === null ? 0 : this.wantedHz;
        if (hz === this.heardHz) return;
        this.heardHz = hz;
        if (hz !== 0) {
            this.oscillator.frequency.value = hz;
            this.output.gain.value = Level;
            clearTimeout(this.silence);
            this.silence = null;
            this.idle = false;
        } else {
            this.output.gain.value = 0;
            this.silence = setTimeout(() => {
                this.silence = null;
                this.idle = true;
                this.settle();
            }, SilenceMs);
        }
        this.settle();
    }

    // settle runs the context while the speaker is in use and suspends it
    // once idle, one switch at a time: a switch asked for while another is
    // under way could otherwise be overtaken by it. A switch that leaves the
    // context where it was (the system holds it, or it was closed) is not
    // asked again until the context's state changes: the person is told.
    settle() {
        const context = this.context;
        if (context === null || this.switching) return;
        const running = !this.idle;
        if ((context.state === 'running') === running) return;
        if (context.state === 'closed') {
            this.fail('the browser closed the audio output');
            return;
        }
        this.switching = true;
        (running ? context.resume() : context.suspend()).then(() => {
            this.switching = false;
            if ((context.state === 'running') === running) {
                this.settle();
            } else if (running) {
                this.fail(`the audio output is ${context.state}`);
            }
        }, (error) => {
            this.switching = false;
            this.fail(error.message);
        });
    }

    fail(why) {
        if (this.failed === why) return;
        this.failed = why;
        this.warn(`no sound: ${why}`);
    }
}
