//------------------------------------------------------------------------------
//  xresources.cc: see xresources.h.
//------------------------------------------------------------------------------
#include "xresources.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

// The display is opened and closed on each call, so the change is sent through its own connection.
bool SetDisplayResources(const std::string& text)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const Window root = RootWindow(display, 0);
    // An empty text removes the property instead of storing a zero-length one.
    if (text.empty()) XDeleteProperty(display, root, XA_RESOURCE_MANAGER);
    else
    {
        // Format 8 stores the bytes unchanged, and PropModeReplace replaces any earlier database;
        // the length comes from text.size(), so no terminating NUL is stored.
        XChangeProperty(display, root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data()), (int)text.size());
    }
    // XSync waits until the server has handled the request, so other clients see the new value
    // once this returns.
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}
