/*
 * Opens an SDL window with an OpenGL context, turns its events into pointer and wheel input, and
 * measures and paces frames. Open builds an Impl through Impl::Create, which owns the SDL handles,
 * and the rest of the class works on that Impl. RefreshSize recomputes the viewport and the global
 * Screen sizes at opening and on each size event, and the coordinate conversions read both.
 * PumpEvents routes left-button and motion events through Impl::Mouse, and PushMouse feeds the
 * same path by queueing SDL events. FrameSeconds and ThrottleTo share one counter stamp.
 */
#include "platform/render/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/internal/GLApi.h"

namespace dh {

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  // Performance counter stamp, set by Open and then by each FrameSeconds call; ThrottleTo measures
  // from it without moving it.
  Uint64 lastCounter = 0;
  Viewport viewport;
  int windowW = 0;
  int windowH = 0;
  bool open = true;
  bool pressing = false;   // a press began inside the game's area
  bool focusLost = false;  // since the last TakeFocusLoss

  static std::unique_ptr<Impl> Create(const WindowDef& def, std::string& why);

  // Also runs for an Impl that Create abandons halfway, hence the null checks. The context goes
  // before its window. An Impl exists only after SDL_InitSubSystem succeeded, so the quit below
  // matches one init.
  ~Impl() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  void RefreshSize() {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    SDL_GetWindowSize(window, &windowW, &windowH);
    viewport = Viewport::Letterbox(dw, dh);
    // The rendering resolution keeps its share of the viewport (the quality setting).
    const float share =
        Screen::nativeWidth > 0 ? float(Screen::width) / float(Screen::nativeWidth) : 1.0f;
    // A share outside (0, 1] falls back to full resolution. With native width 1080 and width 540,
    // keep is 0.5, so a new 720 x 1280 viewport renders at 360 x 640. Screen::width must be read
    // before the assignments below overwrite it.
    const float keep = share > 0.0f && share <= 1.0f ? share : 1.0f;
    Screen::nativeWidth = viewport.width;
    Screen::nativeHeight = viewport.height;
    Screen::width = std::max(1, int(std::lround(float(viewport.width) * keep)));
    Screen::height = std::max(1, int(std::lround(float(viewport.height) * keep)));
  }
  // Drawable pixels per window point on each axis, above 1 on high-density displays. A window size
  // of zero gives 1 instead of a division by zero.
  glm::vec2 PointsToDrawable() const {
    return {windowW > 0 ? float(viewport.drawableWidth) / float(windowW) : 1.0f,
            windowH > 0 ? float(viewport.drawableHeight) / float(windowH) : 1.0f};
  }
  // Window coordinates (origin top-left, points) to drawable pixels (origin bottom-left).
  glm::vec2 ToDrawable(glm::vec2 w) const {
    const glm::vec2 s = PointsToDrawable();
    // In a 400 x 800 point window with an 800 x 1600 drawable, (100, 50) becomes (200, 1600 - 100)
    // = (200, 1500).
    return {w.x * s.x, float(viewport.drawableHeight) - w.y * s.y};
  }
  glm::vec2 ToScreen(glm::vec2 w) const {
    return viewport.DrawableToScreen(ToDrawable(w), Screen::width, Screen::height);
  }

  // A press on the bars leaves pressing false, so its release is dropped too. A press that began
  // inside gets its release wherever the pointer ends up, so Input is not left with a pointer held
  // down. Moves pass through with or without a press.
  void Mouse(MouseAction action, glm::vec2 w) {
    const glm::vec2 d = ToDrawable(w);
    switch (action) {
      case MouseAction::Press:
        // The bars are not part of the phone's screen.
        if (!viewport.Contains(d)) return;
        pressing = true;
        Input::PointerDown(ToScreen(w));
        break;
      case MouseAction::Move:
        Input::PointerMove(ToScreen(w));
        break;
      case MouseAction::Release:
        if (!pressing) return;
        pressing = false;
        Input::PointerUp(ToScreen(w));
        break;
    }
  }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Returns null with the reason in why. The SDL error text is copied before the return destroys the
// partial Impl, whose cleanup calls SDL again.
std::unique_ptr<Window::Impl> Window::Impl::Create(const WindowDef& def, std::string& why) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    why = std::string("cannot start the video system: ") + SDL_GetError();
    return nullptr;
  }
  auto impl = std::make_unique<Window::Impl>();
  // SDL reads these attributes when it creates the window and context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, gl::kContextMajor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gl::kContextMinor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      gl::kEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The game draws into its own picture first; the window only shows it.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (def.hidden) flags |= SDL_WINDOW_HIDDEN;
  impl->window = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  def.width, def.height, flags);
  if (!impl->window) {
    why = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context) {
    why = std::string(gl::kEs ? "no WebGL 2 (OpenGL ES 3.0) context: "
                              : "no OpenGL 3.3 core context: ") +
          SDL_GetError();
    return nullptr;
  }
  return impl;
}

std::unique_ptr<Window> Window::Open(const WindowDef& def) {
  // The first click on a window that is not focused is still a touch.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  std::string why;
  std::unique_ptr<Impl> impl = Impl::Create(def, why);
  // A driver chosen through the environment variable is respected: its failure is final. Otherwise
  // the failed Impl has already shut its video subsystem down, so the second Create starts it
  // afresh and picks up the driver hint.
  if (!impl && def.offscreenFallback && !SDL_getenv("SDL_VIDEODRIVER")) {
    Log::Info("window: " + why + "; drawing offscreen instead");
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    impl = Impl::Create(def, why);
  }
  if (!impl) {
    Log::Error("window", why);
    return nullptr;
  }
  // Acts on the current context, which SDL_GL_CreateContext has just made current.
  SDL_GL_SetSwapInterval(def.vsync ? 1 : 0);
  impl->RefreshSize();
  impl->lastCounter = SDL_GetPerformanceCounter();
  return std::unique_ptr<Window>(new Window(std::move(impl)));
}

Window::~Window() = default;

// Drains the whole queue, then reports whether the window is still open. Nothing sets open back to
// true, so after a close request every later call returns false.
bool Window::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        impl_->open = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESIZED) {
          impl_->RefreshSize();
        } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          impl_->open = false;
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                   e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                   e.window.event == SDL_WINDOWEVENT_HIDDEN) {
          impl_->focusLost = true;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT)
          impl_->Mouse(MouseAction::Press, {float(e.button.x), float(e.button.y)});
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT)
          impl_->Mouse(MouseAction::Release, {float(e.button.x), float(e.button.y)});
        break;
      case SDL_MOUSEMOTION:
        impl_->Mouse(MouseAction::Move, {float(e.motion.x), float(e.motion.y)});
        break;
      case SDL_MOUSEWHEEL:
        // SDL reports a flipped wheel with its sign reversed, so -1 from such a device is passed
        // on as 1.
        Input::Wheel(float(e.wheel.y) *
                     (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f));
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_ESCAPE && (e.key.keysym.mod & KMOD_CTRL)) impl_->open = false;
        break;
      default:
        break;
    }
  }
  return impl_->open;
}

// Reading clears the flag, so several losses between two calls are reported once.
bool Window::TakeFocusLoss() {
  const bool lost = impl_->focusLost;
  impl_->focusLost = false;
  return lost;
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(impl_->window); }
int Window::DrawableWidth() const { return impl_->viewport.drawableWidth; }
int Window::DrawableHeight() const { return impl_->viewport.drawableHeight; }
const Viewport& Window::GameViewport() const { return impl_->viewport; }

std::string Window::DriverName() const {
  const char* name = SDL_GetCurrentVideoDriver();
  // SDL returns null when no video driver is running, and a std::string must not be built from
  // null.
  return name ? name : "";
}

// Seconds since the previous call, or since Open for the first one. Each call restarts the
// measurement, so a second call in one frame would split that frame's time.
float Window::FrameSeconds() {
  Uint64 now = SDL_GetPerformanceCounter();
  float s = float(double(now - impl_->lastCounter) / double(SDL_GetPerformanceFrequency()));
  impl_->lastCounter = now;
  return s;
}

// Sleeps out the rest of a frame begun at the last FrameSeconds call; the sleep then counts in the
// next FrameSeconds result. Zero or a negative fps means no limit.
void Window::ThrottleTo(int fps) {
  if (fps <= 0) return;
  Uint64 freq = SDL_GetPerformanceFrequency();
  Uint64 target = freq / Uint64(fps);
  Uint64 elapsed = SDL_GetPerformanceCounter() - impl_->lastCounter;
  // The comparison keeps the unsigned subtraction from wrapping. At 60 fps with 10 ms elapsed,
  // about 6.67 ms remain and the division truncates the delay to 6 ms.
  if (elapsed < target) SDL_Delay(Uint32((target - elapsed) * 1000 / freq));
}

glm::vec2 Window::ScreenToWindow(glm::vec2 screen) const {
  const Impl& w = *impl_;
  const glm::vec2 d = w.viewport.ScreenToDrawable(screen, Screen::width, Screen::height);
  const glm::vec2 s = w.PointsToDrawable();
  // Undoes ToDrawable: the y flip comes off first, then the scale, so with a scale of 2 and a
  // drawable height of 1600, (200, 1500) gives (100, 50).
  return {d.x / s.x, (float(w.viewport.drawableHeight) - d.y) / s.y};
}

glm::vec2 Window::WindowToScreen(glm::vec2 window) const { return impl_->ToScreen(window); }

// Takes effect when PumpEvents next drains the queue, not at once, and follows the same rules as a
// real mouse. Positions are rounded to whole window points because SDL's mouse events carry
// integers.
void Window::PushMouse(MouseAction action, glm::vec2 window) {
  SDL_Event e{};
  const int x = int(std::lround(window.x)), y = int(std::lround(window.y));
  const Uint32 id = SDL_GetWindowID(impl_->window);
  if (action == MouseAction::Move) {
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = id;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = impl_->pressing ? SDL_BUTTON_LMASK : 0;
  } else {
    e.type = action == MouseAction::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = action == MouseAction::Press ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
}

}  // namespace dh
