/*
 * Opens an SDL window with an OpenGL context, turns its events into Input calls and times the
 * frames. Open undoes its earlier steps when a later one fails, so a caller gets a complete window
 * or nullptr. Sizes are cached in Impl and copied to Screen at opening and on every size change;
 * the pointer conversion uses the same cache. FrameSeconds and ThrottleTo share lastCounter.
 */
#include "platform/Window.h"

#include <SDL2/SDL.h>

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Screen.h"

namespace dh {

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  Uint64 lastCounter = 0;
  Uint64 frameStart = 0;
  int drawableW = 0;
  int drawableH = 0;
  int windowW = 0;
  int windowH = 0;
  bool open = true;

  void RefreshSize() {
    SDL_GL_GetDrawableSize(window, &drawableW, &drawableH);
    SDL_GetWindowSize(window, &windowW, &windowH);
  }
  // Window coordinates (origin top-left, window points) to screen pixels (origin bottom-left).
  glm::vec2 ToScreen(int x, int y) const {
    // On high-density displays the drawable is larger than the window. With a 540x960 window and a
    // 1080x1920 drawable, the point (270, 240) becomes (540, 1920 - 480) = (540, 1440). A zero
    // window size falls back to a scale of 1.
    float sx = windowW > 0 ? float(drawableW) / float(windowW) : 1.0f;
    float sy = windowH > 0 ? float(drawableH) / float(windowH) : 1.0f;
    return {float(x) * sx, float(drawableH) - float(y) * sy};
  }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<Window> Window::Open(const WindowDef& def) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error("window", std::string("cannot start the video system: ") + SDL_GetError());
    return nullptr;
  }
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (def.hidden) flags |= SDL_WINDOW_HIDDEN;
  auto impl = std::make_unique<Impl>();
  impl->window = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  def.width, def.height, flags);
  if (!impl->window) {
    Log::Error("window", std::string("cannot open a window: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context) {
    Log::Error("window", std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
    SDL_DestroyWindow(impl->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  // The swap interval applies to the current context, which SDL_GL_CreateContext has just set.
  SDL_GL_SetSwapInterval(def.vsync ? 1 : 0);
  impl->RefreshSize();
  Screen::width = Screen::nativeWidth = impl->drawableW;
  Screen::height = Screen::nativeHeight = impl->drawableH;
  impl->lastCounter = SDL_GetPerformanceCounter();
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<Window>(new Window(std::move(impl)));
}

Window::~Window() {
  // The context goes before the window it was created for, and the subsystems last.
  if (impl_->context) SDL_GL_DeleteContext(impl_->context);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: impl_->open = false; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
          // The sizes are read again from SDL because the event carries only the window size, not
          // the drawable size in pixels. Both Screen sizes are overwritten, including a resolution
          // set through SetResolution.
          impl_->RefreshSize();
          Screen::width = Screen::nativeWidth = impl_->drawableW;
          Screen::height = Screen::nativeHeight = impl_->drawableH;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) Input::PointerDown(impl_->ToScreen(e.button.x, e.button.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) Input::PointerUp(impl_->ToScreen(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION: Input::PointerMove(impl_->ToScreen(e.motion.x, e.motion.y)); break;
      case SDL_KEYDOWN:
        // Only Ctrl+Escape closes the window; Escape alone does nothing here.
        if (e.key.keysym.sym == SDLK_ESCAPE && (e.key.keysym.mod & KMOD_CTRL)) impl_->open = false;
        break;
      default: break;
    }
  }
  return impl_->open;
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(impl_->window); }
int Window::DrawableWidth() const { return impl_->drawableW; }
int Window::DrawableHeight() const { return impl_->drawableH; }

float Window::FrameSeconds() {
  Uint64 now = SDL_GetPerformanceCounter();
  // The division is done in double, since large counter differences would lose precision in float.
  float s = float(double(now - impl_->lastCounter) / double(SDL_GetPerformanceFrequency()));
  impl_->lastCounter = now;
  return s;
}

void Window::ThrottleTo(int fps) {
  if (fps <= 0) return;
  Uint64 freq = SDL_GetPerformanceFrequency();
  Uint64 target = freq / Uint64(fps);
  // Time is measured from the last FrameSeconds call, so that must run once per frame for the
  // limit to hold.
  Uint64 elapsed = SDL_GetPerformanceCounter() - impl_->lastCounter;
  // The test also keeps the unsigned subtraction from wrapping. At 60 fps with a counter of
  // 1000000 ticks per second, target is 16666; after 10000 ticks the remaining 6666 become a 6 ms
  // delay, rounded down.
  if (elapsed < target) SDL_Delay(Uint32((target - elapsed) * 1000 / freq));
}

}  // namespace dh
