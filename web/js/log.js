// The page's event log: the one place that records what the program does,
// as the lines torvel-headless prints. With ?log in the address the lines of
// the running game are kept in window.torvelLog; otherwise none are kept.

export class EventLog {
    constructor(keep) {
        this.keep = keep;
        this.lines = null;
    }

    // begin starts the log of a new game.
    begin() {
        if (!this.keep) return;
        this.lines = [];
        window.torvelLog = this.lines;
    }

    add(line) {
        if (this.lines !== null) this.lines.push(line);
    }
}
