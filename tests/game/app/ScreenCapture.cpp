#include "ScreenCapture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "support/PngWriter.h"

bool SaveScreen(const std::string& display, const std::string& path) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return false;
  Window root = DefaultRootWindow(x);
  XWindowAttributes attributes;
  XGetWindowAttributes(x, root, &attributes);
  XImage* image = XGetImage(x, root, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes, ZPixmap);
  bool saved = false;
  if (image) {
    const size_t width = size_t(attributes.width);
    std::vector<uint32_t> pixels(width * size_t(attributes.height));
    for (int y = 0; y < attributes.height; ++y)
      for (int px = 0; px < attributes.width; ++px)
        pixels[size_t(y) * width + size_t(px)] = 0xFF000000u | uint32_t(XGetPixel(image, px, y));
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    saved = testsupport::WritePng(path, pixels, attributes.width, attributes.height);
    XDestroyImage(image);
  }
  XCloseDisplay(x);
  return saved;
}

bool MovePointer(const std::string& display, int x, int y) {
  Display* x11 = XOpenDisplay(display.c_str());
  if (!x11) return false;
  XWarpPointer(x11, None, DefaultRootWindow(x11), 0, 0, 0, 0, x, y);
  XSync(x11, False);
  XCloseDisplay(x11);
  return true;
}

bool ClickPointer(const std::string& display, int x, int y) {
  if (!MovePointer(display, x, y)) return false;
  // A player's pointer rests on a control before the press: a button takes a press only once it
  // is hovered, and a program drawing slowly (two of them on software GL) sees the move late.
  usleep(400000);
  Display* x11 = XOpenDisplay(display.c_str());
  if (!x11) return false;
  Window root = DefaultRootWindow(x11), target = None, inner = None;
  int windowX = 0, windowY = 0;
  // The top-level window under the point, and the point in it.
  XTranslateCoordinates(x11, root, root, x, y, &windowX, &windowY, &target);
  bool sent = target != None;
  if (sent) XTranslateCoordinates(x11, root, target, x, y, &windowX, &windowY, &inner);
  for (int type : {ButtonPress, ButtonRelease}) {
    if (!sent) break;
    XEvent event = {};
    event.xbutton.type = type;
    event.xbutton.display = x11;
    event.xbutton.window = target;
    event.xbutton.root = root;
    event.xbutton.time = CurrentTime;
    event.xbutton.x = windowX;
    event.xbutton.y = windowY;
    event.xbutton.x_root = x;
    event.xbutton.y_root = y;
    event.xbutton.button = Button1;
    event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
    event.xbutton.same_screen = True;
    sent = XSendEvent(x11, target, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event) != 0;
    XSync(x11, False);
    usleep(400000);  // the game sees the button held for some frames
  }
  XCloseDisplay(x11);
  return sent;
}
