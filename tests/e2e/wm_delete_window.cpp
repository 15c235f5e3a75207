// wm_delete_window WINDOW-ID: asks a window to close the way a window
// manager's close button does, by sending it a WM_DELETE_WINDOW message.
// (xdotool windowclose destroys the window instead, which is not a close.)
// Exit status: 0 sent, 1 the window does not exist or does not take part in
// WM_DELETE_WINDOW, 2 bad usage or no display.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

bool xError = false;

// NoteError records an X error (a bad window id) instead of ending the program.
int NoteError(Display*, XErrorEvent*) {
    xError = true;
    return 0;
}

// TakesDeleteWindow tells whether the window lists WM_DELETE_WINDOW among its
// WM_PROTOCOLS, as a window manager checks before sending it.
bool TakesDeleteWindow(Display* display, Window window, Atom deleteWindow) {
    Atom* protocols = nullptr;
    int count = 0;
    bool found = false;
    if (XGetWMProtocols(display, window, &protocols, &count) != 0) {
        for (int i = 0; i < count; ++i) found = found || protocols[i] == deleteWindow;
        XFree(protocols);
    }
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: wm_delete_window WINDOW-ID\n");
        return 2;
    }
    char* end = nullptr;
    errno = 0;
    const unsigned long id = std::strtoul(argv[1], &end, 0);
    if (errno != 0 || end == argv[1] || *end != '\0' || id == 0) {
        std::fprintf(stderr, "wm_delete_window: not a window id: %s\n", argv[1]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "wm_delete_window: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(NoteError);
    const Window window = id;
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    const bool takes = TakesDeleteWindow(display, window, deleteWindow);
    XSync(display, False);
    if (xError || !takes) {
        std::fprintf(stderr, "wm_delete_window: window %s %s\n", argv[1],
                     xError ? "does not exist" : "does not take WM_DELETE_WINDOW");
        XCloseDisplay(display);
        return 1;
    }

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    const bool sent = !xError;
    XCloseDisplay(display);
    if (!sent) {
        std::fprintf(stderr, "wm_delete_window: could not send to window %s\n", argv[1]);
        return 1;
    }
    return 0;
}
