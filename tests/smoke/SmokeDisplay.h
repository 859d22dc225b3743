#pragma once
#include <cstddef>
#include <sys/types.h>

struct _XDisplay;

// The X display the suite runs on, as the smoke tests need it: finding the
// program's window, reading its pixels and closing it as a window manager
// would. Windows are X window ids; 0 is none.
class SmokeDisplay {
public:
    SmokeDisplay();
    ~SmokeDisplay();
    SmokeDisplay(const SmokeDisplay&) = delete;
    SmokeDisplay& operator=(const SmokeDisplay&) = delete;

    bool IsOpen() const { return m_display != nullptr; }
    // The viewable top-level window whose _NET_WM_PID is pid.
    unsigned long FindWindow(pid_t pid);
    // The number of distinct colours in the window's contents (every other
    // pixel of every other row).
    size_t CountColours(unsigned long window);
    // What a window manager sends when the close button is pressed.
    void SendClose(unsigned long window);

private:
    _XDisplay* m_display;
};
