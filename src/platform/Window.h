#pragma once
#include <memory>
#include <string>

namespace dh {

struct WindowDef {
  std::string title = "Deadhaul";
  int width = 540;
  int height = 960;
  bool resizable = true;
  bool vsync = true;
  // Hidden windows still draw (screenshots under Xvfb or SDL's offscreen driver).
  bool hidden = false;
};

// The game's window: an SDL2 window with an OpenGL 3.3 core context. Pumps the OS events
// into Input (the left mouse button is the first touch, origin bottom-left) and keeps Screen
// in step with the drawable size.
class Window {
 public:
  // Returns nullptr (and logs why) when no window or GL 3.3 context can be had.
  static std::unique_ptr<Window> Open(const WindowDef& def);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles pending events; false once the window was closed.
  bool PumpEvents();
  void SwapBuffers();
  int DrawableWidth() const;
  int DrawableHeight() const;
  // Seconds since the previous call (real time).
  float FrameSeconds();
  // Sleeps to hold Screen::targetFrameRate when vsync does not.
  void ThrottleTo(int framesPerSecond);

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace dh
