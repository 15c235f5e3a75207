// The page's screen: the one place that draws. The canvas #screen holds the
// game's 640 x 480 pixels as they are, and the page shows them as large as
// its window allows:
// - at a whole number of the display's real pixels per game pixel, #screen
//   itself scaled up pixel for pixel, where that fills nearly all there is
//   room for (or always, with the setting for whole pixels only);
// - otherwise sharply at the size that fits: each view canvas, sized in real
//   pixels, is drawn from #screen scaled up by the next whole number without
//   smoothing, then down to its size in one smooth step, so every game pixel
//   is a block of real pixels whose edges blend over at most about one;
// - on a screen too narrow for squares a finger can hit (or for the screen
//   at its own size), the board and the panel as two views, the board above
//   the panel when upright, beside it on its side.
// Every picture is placed on whole real pixels. The notice line, the buttons,
// the moves played and the help are placed beside the picture; with the
// board and the panel apart, the moves go beside the panel.

const Width = 640, Height = 480;
// The parts of the game's screen a view shows, in game pixels: all of it,
// or the board with its frame and labels, and the panel.
const Whole = { x: 0, y: 0, width: Width, height: Height };
const Board = { x: 22, y: 122, width: 352, height: 348 };
// The squares alone, edge to edge, where the board with its frame would
// leave them too small for a finger: the page writes the files and ranks
// on them (#ranks).
const Squares = { x: 30, y: 130, width: 320, height: 320 };
const Panel = { x: 398, y: 138, width: 225, height: 314 };
// A whole multiple is used where it fills this much of the size that fits.
const WholeEnough = 0.95;
// The smallest square (40 game pixels) for a finger, in CSS pixels: below
// it a narrow screen shows the board and the panel apart.
const Square = 40, Finger = 44;
// On a touch screen the board takes at least this share of the shorter
// side (a tablet), or the board and the panel go apart.
const BoardShare = 0.8;
// The share of the long side the board may take with the panel apart.
const ApartShare = 0.62;
// Room for the notice line and the buttons, in CSS pixels.
const Side = { touch: 140, desk: 240 };
const Under = { touch: 128, desk: 116 };
// The notice line: room for two lines of text under the picture, four
// beside it, three of a touch screen's smaller type between the board and
// the panel.
const LineHeight = 40, SplitLineHeight = 48, ButtonsHeight = 64, ButtonsWidth = 112;
// The moves beside the panel: as wide as a move pair's line, where the
// panel leaves at least this much.
const MovesWidth = 136, MovesLeast = 100;

// fitWhole fits the whole screen into a box of `w` x `h` CSS pixels: the
// real pixels per game pixel and whether that is a whole number.
function fitWhole(w, h, ratio, whole) {
    const fit = Math.min(w * ratio / Width, h * ratio / Height);
    const times = Math.floor(fit);
    if (times >= 1 && (whole || times >= fit * WholeEnough)) return { scale: times, exact: true };
    if (whole) return { scale: fit, exact: true };
    // 4 x 3 real pixels at a time keep the picture's shape exactly.
    return { scale: Math.floor(Math.min(w * ratio / 4, h * ratio / 3)) / 160, exact: false };
}

// step gives the fewest real pixels that are a whole number of the
// browser's layout units (1/64 CSS pixel): a picture placed and sized in
// steps of them is drawn on whole real pixels, not blended across an edge.
function step(ratio) {
    for (let pixels = 1; pixels <= 8; ++pixels) {
        const units = pixels / ratio * 64;
        if (Math.abs(units - Math.round(units)) < 1e-6) return pixels;
    }
    return 1;
}

// place gives a part's rectangle in real pixels at `scale` (at most), centred
// in the box (CSS pixels) `left`, `top`, `w`, `h`.
function place(part, scale, ratio, left, top, w, h) {
    const unit = step(ratio), whole = (pixels) => Math.max(Math.floor(pixels / unit + 1e-9) * unit, 0);
    const width = whole(part.width * scale), height = whole(part.height * scale);
    return {
        part, width, height,
        left: whole(Math.round(left * ratio)) + whole((w * ratio - width) / 2),
        top: whole(Math.round(top * ratio)) + whole((h * ratio - height) / 2),
    };
}

// layout arranges a stage of `width` x `height` CSS pixels at `ratio` real
// pixels per CSS pixel: the views (rectangles in real pixels), whether
// #screen itself is shown, and the boxes of the notice line and of the
// buttons and help (CSS pixels).
export function layout({ width, height, ratio, touch, whole }) {
    const side = touch ? Side.touch : Side.desk, under = touch ? Under.touch : Under.desk;
    const besideFit = fitWhole(width - side, height, ratio, whole);
    const underFit = fitWhole(width, height - under, ratio, whole);
    const beside = besideFit.scale > underFit.scale;
    const fit = beside ? besideFit : underFit;
    // Narrow: squares too small for a finger on a touch screen, or the
    // screen smaller than its own size on another.
    const narrow = touch
        ? Square * fit.scale / ratio < Finger || Board.width * fit.scale / ratio < BoardShare * Math.min(width, height)
        : fit.scale / ratio < 1;
    if (whole || !narrow || !splits(width, height, ratio, fit.scale)) {
        const view = place(Whole, fit.scale, ratio, 0, 0, beside ? width - side : width,
            beside ? height : height - under);
        const box = { left: view.left / ratio, top: view.top / ratio, width: view.width / ratio, height: view.height / ratio };
        let line, aside;
        if (beside) {
            // The notice level with the top of the board, the buttons under it.
            const left = box.left + box.width + 16, w = Math.max(width - left - 16, 80);
            const top = box.top + Math.round(box.height * Board.y / Height);
            line = { left, top, width: w, height: 2 * LineHeight };
            aside = { left, top: top + 2 * LineHeight + 8, width: w, height: Math.max(height - top - 2 * LineHeight - 8, 0) };
        } else {
            const w = Math.max(box.width, Math.min(width, 480)), left = (width - w) / 2;
            line = { left, top: box.top + box.height, width: w, height: LineHeight };
            aside = { left, top: line.top + LineHeight, width: w, height: Math.max(height - line.top - LineHeight, 0) };
        }
        return { views: [view], exact: fit.exact, split: false, column: false, beside, line, aside };
    }
    return height >= width ? upright(width, height, ratio) : onItsSide(width, height, ratio);
}

// splits tells whether the board and the panel apart give bigger squares.
function splits(width, height, ratio, scale) {
    const apart = height >= width ? upright(width, height, ratio) : onItsSide(width, height, ratio);
    return apart.views[0].width / apart.views[0].part.width > scale;
}

// boardPart gives the part of the board to show at most `scale(part)`:
// with its frame, files and ranks, or the squares alone where the frame
// would make them too small for a finger.
function boardPart(scale, ratio) {
    return Square * scale(Board) / ratio >= Finger ? Board : Squares;
}

// Upright: the board across the top, the notice line under it, the panel,
// and a row of buttons at the bottom, in reach of a thumb.
function upright(width, height, ratio) {
    const scale = (part) => Math.min(width * ratio / part.width, height * ratio * ApartShare / part.height);
    const part = boardPart(scale, ratio), boardScale = scale(part);
    const board = place(part, boardScale, ratio, 0, 0, width, 0);
    board.top = 0;
    const below = board.height / ratio;
    const room = height - below - SplitLineHeight - ButtonsHeight;
    const panelScale = Math.min(width * ratio / Panel.width, Math.max(room, 1) * ratio / Panel.height);
    const [panel, moves] = besidePanel(panelScale, ratio, 0, below + SplitLineHeight, width, room);
    return {
        views: [board, panel], exact: false, split: true, column: false, moves,
        line: { left: 0, top: below, width, height: SplitLineHeight },
        aside: { left: 0, top: height - ButtonsHeight, width, height: ButtonsHeight },
    };
}

// On its side: the board at the left, the notice line over the panel, and
// a column of buttons at the right.
function onItsSide(width, height, ratio) {
    const scale = (part) => Math.min(height * ratio / part.height, width * ratio * ApartShare / part.width);
    const part = boardPart(scale, ratio), boardScale = scale(part);
    const board = place(part, boardScale, ratio, 0, 0, 0, height);
    board.left = 0;
    const left = board.width / ratio, room = width - left - ButtonsWidth;
    const panelScale = Math.min(Math.max(room, 1) * ratio / Panel.width, (height - SplitLineHeight) * ratio / Panel.height);
    const [panel, moves] = besidePanel(panelScale, ratio, left, SplitLineHeight, room, height - SplitLineHeight);
    return {
        views: [board, panel], exact: false, split: true, column: true, moves,
        line: { left, top: 0, width: room, height: SplitLineHeight },
        aside: { left: width - ButtonsWidth, top: 0, width: ButtonsWidth, height },
    };
}

// besidePanel places the panel at `scale` in the box `left`, `top`, `w`,
// `h` (CSS pixels), and the moves at its right where it leaves room for
// them (else they stay with the buttons: null).
function besidePanel(scale, ratio, left, top, w, h) {
    const spare = w - Panel.width * scale / ratio;
    if (spare < MovesLeast) return [place(Panel, scale, ratio, left, top, w, h), null];
    const movesWidth = Math.min(MovesWidth, spare - 8);
    return [
        place(Panel, scale, ratio, left, top, w - movesWidth - 4, h),
        { left: left + w - movesWidth - 4, top: top + 4, width: movesWidth, height: h - 8 },
    ];
}

// squareNames makes the files' and ranks' names written on the squares
// where the game's own are not shown, in `parent` (over the views).
function squareNames(parent) {
    const names = document.createElement('div');
    names.id = 'names';
    names.hidden = true;
    names.setAttribute('aria-hidden', 'true');
    for (const text of ['a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', '1', '2', '3', '4', '5', '6', '7', '8']) {
        const name = document.createElement('span');
        name.textContent = text;
        name.className = /\d/.test(text) ? 'rank' : 'file';
        names.append(name);
    }
    parent.append(names);
    return names;
}

function setBox(element, box) {
    const style = element.style;
    style.left = `${box.left}px`;
    style.top = `${box.top}px`;
    style.width = `${box.width}px`;
    style.height = `${box.height}px`;
}

export class Screen {
    // `canvas`: #screen; `stage`: what the page shows, and fills; `views`:
    // the canvases that show parts of the screen; `line`, `aside`: the
    // notice line and the box of the buttons and the help; `moves`: the
    // moves played, in that box or placed by the panel; `notice`: what is
    // shown over the picture (the start, the end), placed over its middle.
    constructor({ canvas, stage, views, line, aside, moves, notice = null }) {
        this.canvas = canvas;
        this.notice = notice;
        this.moves = moves;
        this.stage = stage;
        this.line = line;
        this.aside = aside;
        this.context = canvas.getContext('2d', { alpha: false });
        this.views = views.map((element) => ({ element, part: null, big: null, times: 0 }));
        this.names = squareNames(canvas.parentElement);
        this.whole = false;
        this.touch = navigator.maxTouchPoints > 0 || matchMedia('(any-pointer: coarse)').matches;
        this.shown = [];        // what shows which part: { element, part }
        this.rgba = null;       // the picture last given, and the rows of it not yet drawn
        this.first = Height;
        this.end = 0;
        this.frame = 0;
        const fit = () => this.fit();
        window.addEventListener('resize', fit);
        document.addEventListener('fullscreenchange', fit);
        if (typeof ResizeObserver !== 'undefined') {
            new ResizeObserver(fit).observe(stage);
            // The size a view really has on the display, in its real pixels:
            // its canvas gets exactly that many.
            const sized = new ResizeObserver((entries) => {
                for (const entry of entries) {
                    const size = entry.devicePixelContentBoxSize?.[0];
                    const view = this.views.find((v) => v.element === entry.target);
                    if (!size || !view || view.part === null) continue;
                    const { inlineSize: width, blockSize: height } = size;
                    // Only a rounding of its own: a browser emulating another
                    // display may give its CSS pixels here.
                    const near = Math.abs(width - view.element.width) <= 2 && Math.abs(height - view.element.height) <= 2;
                    if (near && (width !== view.element.width || height !== view.element.height)) {
                        this.size(view, width, height);
                        this.drawView(view, 0, Height);
                    }
                }
            });
            for (const view of this.views) {
                try {
                    sized.observe(view.element, { box: 'device-pixel-content-box' });
                } catch {
                    // A browser without it: the sizes set are kept.
                }
            }
        }
        this.fit();
    }

    canDraw() {
        return this.context !== null;
    }

    // setWhole asks for whole multiples only, or for filling the window.
    setWhole(whole) {
        this.whole = whole;
        this.fit();
    }

    // show takes a picture of RGBA pixels of which `count` rows from `first`
    // changed since the last one; it is drawn at the next frame, or at once
    // by flush.
    show(rgba, first = 0, count = Height) {
        // Another program's memory (a new game): all of it is new.
        if (this.rgba === null || rgba.buffer !== this.rgba.buffer || rgba.byteOffset !== this.rgba.byteOffset) {
            this.rgba = rgba;
            first = 0;
            count = Height;
        }
        if (count <= 0) return;
        this.first = Math.min(this.first, first);
        this.end = Math.max(this.end, first + count);
        if (this.frame === 0) this.frame = requestAnimationFrame(() => this.flush());
    }

    // flush draws what was given and not drawn yet.
    flush() {
        if (this.frame !== 0) cancelAnimationFrame(this.frame);
        this.frame = 0;
        if (this.end <= this.first) return;
        const first = this.first, end = this.end;
        this.first = Height;
        this.end = 0;
        this.context.putImageData(new ImageData(this.rgba, Width, Height), 0, 0, 0, first, Width, end - first);
        for (const view of this.views) this.drawView(view, first, end);
    }

    size(view, width, height) {
        view.element.width = width;
        view.element.height = height;
        const times = Math.max(1, Math.ceil(Math.max(width / view.part.width, height / view.part.height) - 1e-9));
        if (view.big === null || times !== view.times) {
            view.times = times;
            view.big = document.createElement('canvas');
            view.big.width = view.part.width * times;
            view.big.height = view.part.height * times;
            // The whole multiple, from #screen, is drawn in full at once.
            this.scaleUp(view, 0, view.part.height);
        }
    }

    scaleUp(view, first, end) {
        const { part, big, times } = view;
        const context = big.getContext('2d');
        context.imageSmoothingEnabled = false;
        context.drawImage(this.canvas, part.x, part.y + first, part.width, end - first,
            0, first * times, part.width * times, (end - first) * times);
    }

    // drawView draws the rows `first` to `end` of the game's screen that its
    // part holds: scaled up by the whole multiple, then down to the view's
    // size, smoothed.
    drawView(view, first, end) {
        if (view.part === null || view.element.width === 0 || view.element.height === 0) return;
        const from = Math.max(first - view.part.y, 0), to = Math.min(end - view.part.y, view.part.height);
        if (from >= to) return;
        this.scaleUp(view, from, to);
        const element = view.element, per = element.height / view.part.height;
        const top = Math.max(Math.floor(from * per) - 2, 0), bottom = Math.min(Math.ceil(to * per) + 2, element.height);
        const context = element.getContext('2d', { alpha: false });
        context.imageSmoothingEnabled = true;
        context.imageSmoothingQuality = 'low';
        context.save();
        context.beginPath();
        context.rect(0, top, element.width, bottom - top);
        context.clip();
        context.drawImage(view.big, 0, 0, element.width, element.height);
        context.restore();
    }

    // fit lays the page out for its stage's size now.
    fit() {
        const ratio = window.devicePixelRatio || 1;
        const plan = layout({
            width: this.stage.clientWidth, height: this.stage.clientHeight, ratio, touch: this.touch, whole: this.whole,
        });
        this.flush();
        document.body.classList.toggle('touch', this.touch);
        document.body.classList.toggle('column', plan.column);
        document.body.classList.toggle('beside', Boolean(plan.beside));
        const css = (r) => ({ left: r.left / ratio, top: r.top / ratio, width: r.width / ratio, height: r.height / ratio });
        const first = css(plan.views[0]);
        setBox(this.canvas, first);
        this.canvas.classList.toggle('smooth', plan.exact && plan.views[0].width < Width);
        this.canvas.classList.toggle('beneath', !plan.exact);
        this.shown = plan.exact ? [{ element: this.canvas, part: Whole }] : [];
        this.views.forEach((view, i) => {
            const at = plan.exact ? undefined : plan.views[i];
            view.element.hidden = at === undefined;
            if (at === undefined) {
                view.part = null;
                view.big = null;
                view.element.width = view.element.height = 0;
                return;
            }
            view.part = at.part;
            setBox(view.element, css(at));
            view.big = null;
            this.size(view, at.width, at.height);
            this.drawView(view, 0, Height);
            this.shown.push({ element: view.element, part: at.part });
        });
        this.nameSquares(plan.exact ? null : plan.views[0], ratio);
        this.noticeAt = { x: first.left + first.width / 2, y: first.top + first.height / 2 };
        this.placeNotice();
        setBox(this.line, plan.line);
        setBox(this.aside, plan.aside);
        this.moves.classList.toggle('placed', Boolean(plan.moves));
        this.orderMoves(Boolean(plan.moves));
        if (plan.moves) {
            setBox(this.moves, plan.moves);
        } else {
            this.moves.removeAttribute('style');
        }
    }

    // orderMoves puts the moves' box where the Tab order meets it on the
    // screen: before the buttons when it is placed by the panel (above them
    // or to their left), after them in their box.
    orderMoves(placed) {
        const controls = this.aside.querySelector('#controls');
        if (controls === null || (this.moves.nextElementSibling === controls) === placed) return;
        const focused = this.moves.contains(document.activeElement) ? document.activeElement : null;
        if (placed) {
            this.aside.insertBefore(this.moves, controls);
        } else {
            controls.after(this.moves);
        }
        focused?.focus({ preventScroll: true });
    }

    // placeNotice puts the notice shown over the picture over the middle of
    // the board (or of the whole screen), as near as it fits in the stage.
    placeNotice() {
        if (this.notice === null || this.notice.hidden) return;
        const near = (at, size, room) => Math.max(size / 2, Math.min(at, room - size / 2));
        const style = this.notice.style;
        style.left = `${near(this.noticeAt.x, this.notice.offsetWidth, this.stage.clientWidth)}px`;
        style.top = `${near(this.noticeAt.y, this.notice.offsetHeight, this.stage.clientHeight)}px`;
    }

    // nameSquares writes the files and ranks on the squares of `view` (real
    // pixels) when it shows them without the game's own, else hides them.
    nameSquares(view, ratio) {
        const shown = view !== null && view.part === Squares;
        this.names.hidden = !shown;
        if (!shown) return;
        const left = view.left / ratio, top = view.top / ratio, size = view.width / ratio / 8;
        this.names.querySelectorAll('span').forEach((name, i) => {
            // The files along the first rank, the ranks up the a-file.
            const at = i < 8 ? { x: i, y: 7 } : { x: 0, y: 15 - i };
            setBox(name, { left: left + at.x * size, top: top + at.y * size, width: size, height: size });
        });
    }

    // pixelAt gives the pixel of the game's screen shown at a point of the
    // page (CSS pixels from the viewport's corner), or null.
    pixelAt(clientX, clientY) {
        for (const { element, part } of this.shown) {
            const box = element.getBoundingClientRect();
            const x = Math.floor((clientX - box.left) * part.width / box.width);
            const y = Math.floor((clientY - box.top) * part.height / box.height);
            if (x >= 0 && y >= 0 && x < part.width && y < part.height) return { x: part.x + x, y: part.y + y };
        }
        return null;
    }

    // pointOf gives the point of the page at the centre of game pixel (x, y)
    // as shown, or null where it is not shown.
    pointOf(x, y) {
        for (const { element, part } of this.shown) {
            if (x < part.x || y < part.y || x >= part.x + part.width || y >= part.y + part.height) continue;
            const box = element.getBoundingClientRect();
            return {
                x: box.left + (x - part.x + 0.5) * box.width / part.width,
                y: box.top + (y - part.y + 0.5) * box.height / part.height,
            };
        }
        return null;
    }

    // toggleFullscreen shows the stage alone on the whole display, or back
    // in the page.
    toggleFullscreen() {
        const request = document.fullscreenElement
            ? document.exitFullscreen()
            : this.stage.requestFullscreen({ navigationUI: 'hide' });
        request.catch((error) => console.warn(`Torvel: fullscreen failed: ${error.message}`));
    }
}
