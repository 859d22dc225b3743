#pragma once
#include <cstddef>
#include <sys/types.h>
#include <vector>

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
    // The viewable top-level window with the title.
    unsigned long FindWindowNamed(const char* title);
    // The number of distinct colours in the window's contents (every other
    // pixel of every other row).
    size_t CountColours(unsigned long window);
    // The window's contents as rows from the top, three bytes a pixel (red,
    // green, blue); empty when the window cannot be read.
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<unsigned char> rgb;
    };
    Picture Capture(unsigned long window);
    // What a window manager sends when the close button is pressed.
    void SendClose(unsigned long window);

private:
    _XDisplay* m_display;
};
