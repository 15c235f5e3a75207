// The page's screen: the one place that draws. The canvas holds the game's
// 640 x 480 pixels as they are; only its CSS size changes, to the largest
// whole number of the display's real pixels per game pixel that fits, so
// every pixel stays sharp and square, centred on black.

const Width = 640, Height = 480;

export class Screen {
    constructor(canvas, stage) {
        this.canvas = canvas;
        this.stage = stage;
        this.context = canvas.getContext('2d', { alpha: false });
        const fit = () => this.fit();
        window.addEventListener('resize', fit);
        document.addEventListener('fullscreenchange', fit);
        this.fit();
    }

    canDraw() {
        return this.context !== null;
    }

    // show puts a picture of RGBA pixels on the canvas, as it is.
    show(rgba) {
        this.context.putImageData(new ImageData(rgba, Width, Height), 0, 0);
    }

    // fit sizes and places the canvas in its stage, at whole CSS pixels
    // (a browser may lay out at whole CSS pixels only), which are whole real
    // pixels too on displays of 1, 2 or 3 real pixels per CSS pixel. A window
    // too small for even one real pixel per game pixel gets the whole screen
    // shrunk, smoothed, rather than a part of it.
    fit() {
        const ratio = window.devicePixelRatio || 1;
        const width = this.stage.clientWidth, height = this.stage.clientHeight;
        const scale = Math.floor(Math.min(width * ratio / Width, height * ratio / Height));
        let cssWidth, cssHeight, left, top;
        if (scale >= 1) {
            cssWidth = Width * scale / ratio;
            cssHeight = Height * scale / ratio;
            left = Math.floor((width - cssWidth) / 2);
            top = Math.floor((height - cssHeight) / 2);
        } else {
            const shrink = Math.min(width / Width, height / Height);
            cssWidth = Width * shrink;
            cssHeight = Height * shrink;
            left = (width - cssWidth) / 2;
            top = (height - cssHeight) / 2;
        }
        const style = this.canvas.style;
        style.width = `${cssWidth}px`;
        style.height = `${cssHeight}px`;
        style.left = `${left}px`;
        style.top = `${top}px`;
        this.canvas.classList.toggle('smooth', scale < 1);
    }

    // toggleFullscreen shows the screen alone on the whole display, or back
    // in the page.
    toggleFullscreen() {
        const request = document.fullscreenElement
            ? document.exitFullscreen()
            : this.stage.requestFullscreen({ navigationUI: 'hide' });
        request.catch((error) => console.warn(`Torvel: fullscreen failed: ${error.message}`));
    }
}
