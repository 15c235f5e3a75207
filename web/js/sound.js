// The page's speaker: the one place that sounds. A tone is a square wave of
// exactly the frequency asked for, from Sound to NoSound. The audio context
// is suspended whenever the speaker is silent, so that a waiting page does no
// audio work at all.

// The level of the desktop's tones (6000 of 32767).
const Level = 6000 / 32767;

export class Speaker {
    constructor() {
        this.context = null;
        this.output = null;
        this.oscillator = null;
        this.muted = false;
        this.wantedHz = 0;  // the tone the game asked for, 0 when silent
        this.heardHz = 0;   // the tone sounding now
        this.switching = false;  // a suspend or resume of the context is under way
    }

    // unlock makes the audio context, which browsers allow once the page has
    // had a click or key from the person.
    unlock() {
        if (this.context !== null || typeof AudioContext === 'undefined') return;
        this.context = new AudioContext();
        this.output = new GainNode(this.context, { gain: Level });
        this.output.connect(this.context.destination);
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
        if (this.oscillator !== null) {
            this.oscillator.stop();
            this.oscillator.disconnect();
            this.oscillator = null;
        }
        this.heardHz = hz;
        if (hz !== 0) {
            this.oscillator = new OscillatorNode(this.context, { type: 'square', frequency: hz });
            this.oscillator.connect(this.output);
            this.oscillator.start();
        }
        this.settle();
    }

    // settle runs the context while a tone sounds and suspends it otherwise,
    // one switch at a time: a switch asked for while another is under way
    // could otherwise be overtaken by it.
    settle() {
        if (this.switching) return;
        const running = this.heardHz !== 0;
        if ((this.context.state === 'running') === running) return;
        this.switching = true;
        (running ? this.context.resume() : this.context.suspend()).finally(() => {
            this.switching = false;
            this.settle();
        });
    }
}
