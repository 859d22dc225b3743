/*
 * Talks to the X server over one connection, opened in the constructor and shared by the other
 * methods until the destructor closes it. The two finders search the root window's children for an
 * id, which the pixel readers and SendClose then take. X errors are swallowed, so a window that
 * has vanished shows up only as a failed return value: 0 from the finders and the colour count, an
 * empty picture from Capture.
 */
#include "SmokeDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <set>
#include <string>

namespace {

// The position of the lowest set bit of a colour mask.
int Shift(unsigned long mask)
{
    int shift = 0;
    // A mask of 0xff00 gives 8; the test for zero keeps an empty mask from looping forever.
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// A window may go between listing it and asking for its properties (the
// program quits, or shows and closes a box): the request then fails, as a
// request about no window, instead of Xlib's default handler ending the
// test program.
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

}

SmokeDisplay::SmokeDisplay() : m_display(XOpenDisplay(nullptr))
{
    // Xlib keeps one error handler for the whole process, so this covers other connections too and
    // outlasts this object.
    XSetErrorHandler(IgnoreError);
}

SmokeDisplay::~SmokeDisplay()
{
    if (m_display)
        XCloseDisplay(m_display);
}

unsigned long SmokeDisplay::FindWindow(pid_t pid)
{
    // True means look up only: if no client has made the atom yet, no window can carry the
    // property.
    const Atom pidAtom = XInternAtom(m_display, "_NET_WM_PID", True);
    if (pidAtom == None)
        return 0;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    // Only direct children of the root are listed, so a window reparented into a window manager's
    // frame is not matched.
    if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        // Reads one 32-bit unit. A window without the property still returns Success, but with
        // null data.
        if (XGetWindowProperty(m_display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &after, &data) != Success ||
            !data)
            continue;
        // Format 32 properties come as longs.
        if (items == 1 && format == 32 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(m_display, children[i], &attributes) && attributes.map_state == IsViewable)
                found = children[i];
        }
        XFree(data);
    }
    if (children)
        XFree(children);
    return found;
}

unsigned long SmokeDisplay::FindWindowNamed(const char* title)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        // The name's bytes, whatever their encoding: SDL names its message
        // box in UTF-8, which XFetchName does not return.
        XTextProperty name;
        if (!XGetWMName(m_display, children[i], &name) || !name.value)
            continue;
        // nitems counts units of format bits, so it is a byte length only at format 8; other
        // formats compare as empty text.
        const std::string text(reinterpret_cast<const char*>(name.value), name.format == 8 ? name.nitems : 0);
        XWindowAttributes attributes;
        if (text == title && XGetWindowAttributes(m_display, children[i], &attributes) &&
            attributes.map_state == IsViewable)
            found = children[i];
        XFree(name.value);
    }
    if (children)
        XFree(children);
    return found;
}

size_t SmokeDisplay::CountColours(unsigned long window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(m_display, window, &attributes))
        return 0;
    // The server refuses this for a window that is no longer viewable, and the result is then
    // null.
    XImage* image = XGetImage(m_display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    std::set<unsigned long> colours;
    for (int y = 0; y < attributes.height; y += 2)
        for (int x = 0; x < attributes.width; x += 2)
            colours.insert(XGetPixel(image, x, y));
    XDestroyImage(image);
    return colours.size();
}

SmokeDisplay::Picture SmokeDisplay::Capture(unsigned long window)
{
    Picture picture;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(m_display, window, &attributes))
        return picture;
    XImage* image = XGetImage(m_display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image)
        return picture;
    // Set only once the image is there, so a failed read stays 0 by 0.
    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.rgb.reserve(static_cast<size_t>(picture.width) * picture.height * 3);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // With red mask 0xff0000, pixel 0x3366cc gives 0x330000, shifted by 16 to 0x33. Values
            // are not scaled to the channel's width.
            picture.rgb.push_back(static_cast<unsigned char>((pixel & image->red_mask) >> Shift(image->red_mask)));
            picture.rgb.push_back(static_cast<unsigned char>((pixel & image->green_mask) >> Shift(image->green_mask)));
            picture.rgb.push_back(static_cast<unsigned char>((pixel & image->blue_mask) >> Shift(image->blue_mask)));
        }
    }
    // Frees the pixel data as well, and the masks are read from the image, so this comes after the
    // loops.
    XDestroyImage(image);
    return picture;
}

void SmokeDisplay::SendClose(unsigned long window)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask, the event goes to the client that created the window.
    XSendEvent(m_display, window, False, NoEventMask, &event);
    // XSendEvent only queues the request; without the flush it could wait in the buffer until a
    // later call.
    XFlush(m_display);
}
