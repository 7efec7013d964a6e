#pragma once
#include <memory>
#include <string>

#include "platform/core/MathUtil.h"
#include "platform/render/Viewport.h"

namespace dh {

struct WindowDef {
  std::string title = "";  // the program names its window
  int width = 540;
  int height = 960;
  bool resizable = true;
  bool vsync = true;
  // Hidden windows still draw (screenshots under Xvfb or SDL's offscreen driver).
  bool hidden = false;
  // Where no display can be opened, fall back to SDL's offscreen driver (Mesa's software GL
  // draws without any X server).
  bool offscreenFallback = false;
};

enum class MouseAction { Press, Move, Release };

// The game's window: an SDL2 window with an OpenGL 3.3 core context (in a browser: the page's
// canvas with a WebGL 2 context, which the page sizes). The game keeps its 9:16
// portrait shape in a centred viewport, with bars where the window is wider or taller;
// Screen::nativeWidth/Height is that viewport's pixel size (Screen::width/height the
// rendering resolution in it). Pumps the OS events into Input: the left mouse button is the
// first touch, in screen pixels of the viewport (origin bottom-left); a press in the bars
// is no touch.
class Window {
 public:
  // Returns nullptr (and logs why) when no window or GL 3.3 context can be had.
  static std::unique_ptr<Window> Open(const WindowDef& def);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles pending events; false once the window was closed.
  bool PumpEvents();
  // Whether the window lost the keyboard focus, was minimised or hidden (a browser tab
  // turned away from) since the last call.
  bool TakeFocusLoss();
  void SwapBuffers();
  int DrawableWidth() const;
  int DrawableHeight() const;
  // The game's area of the drawable.
  const Viewport& GameViewport() const;
  // The video driver in use ("x11", "wayland", "offscreen", ...).
  std::string DriverName() const;
  // Seconds since the previous call (real time).
  float FrameSeconds();
  // Sleeps to hold Screen::targetFrameRate when vsync does not.
  void ThrottleTo(int framesPerSecond);

  // A screen point of the game (pixels, origin bottom-left) in window coordinates (the OS's
  // points, origin top-left), and back.
  glm::vec2 ScreenToWindow(glm::vec2 screen) const;
  glm::vec2 WindowToScreen(glm::vec2 window) const;
  // Queues a left-button mouse event at window coordinates, as the OS would send it; the
  // next PumpEvents handles it (tests and demo bots drive the game through this).
  void PushMouse(MouseAction action, glm::vec2 window);

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace dh
