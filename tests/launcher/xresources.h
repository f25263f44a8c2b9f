#ifndef TESTS_LAUNCHER_XRESOURCES_H
#define TESTS_LAUNCHER_XRESOURCES_H
//------------------------------------------------------------------------------
//  The X resource database of the display, as any client of it (xrdb) may
//  set it. Kept out of the other test files: Xlib's headers define macros
//  (None, Status, Bool) that would clash with theirs.
//------------------------------------------------------------------------------
#include <string>

/// sets the RESOURCE_MANAGER property of the display's first screen, or
/// removes it when the text is empty; false when the display cannot be opened
bool SetDisplayResources(const std::string& text);
#endif
