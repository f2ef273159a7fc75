#pragma once
// Esc during a long drawing or page render, learnt without running the event loop: while a
// paint, a layout or a page render is half done, nothing (no paint, resize, timer, posted
// message or other input) may be delivered, so the poll never dispatches an event.
// On X11 it asks the server's key map, at most every few milliseconds. Where the platform
// has no such query (offscreen, Wayland) an application event filter notes an Esc key press
// that reaches the program while a watch is on; tests press Esc that way, by sending the key
// event from inside the drawing. User-interface thread only.

// A drawing that Esc may break off: while one lives (they nest), AfxEscapePressed can
// answer true. The outermost watch forgets every earlier Esc when it begins.
class CEscapeWatch {
public:
    CEscapeWatch();
    ~CEscapeWatch();
    CEscapeWatch(const CEscapeWatch&) = delete;
    CEscapeWatch& operator=(const CEscapeWatch&) = delete;
};

// True once Esc has gone down since the outermost watch began, and from then on until that
// watch ends; false without a watch. An Esc already held down when the watch began counts
// only after it was let go and pressed again. The key press that the X server queues for an
// Esc seen this way (its repeats and its release too) is dropped when it arrives after the
// drawing, so that it does not act a second time (closing the window that was drawn).
bool AfxEscapePressed();
