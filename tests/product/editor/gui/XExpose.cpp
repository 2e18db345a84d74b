/*
 * Opens its own connection to the default X display and asks the server to repaint the whole
 * window with expose events. It then flushes and closes that connection.
 */
#include "product/editor/gui/XExpose.h"

// Xlib's macros stay in this file.
#include <X11/Xlib.h>

#include <cstdint>

namespace hvntest
{
bool exposeNativeWindow (void* nativeHandle)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;
    // Zero width and height reach the window's edges, and True makes the server send exposures.
    XClearArea (display, (Window) (std::uintptr_t) nativeHandle, 0, 0, 0, 0, True);
    XFlush (display);
    XCloseDisplay (display);
    return true;
}
} // namespace hvntest
