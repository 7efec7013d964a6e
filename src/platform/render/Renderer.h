#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Viewport.h"

namespace dh {

class Scene;

struct RendererDef {
  std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string boldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  // Samples per pixel of the game's picture (1: no smoothing of edges); -1 picks 4 on a
  // graphics card and 1 on a software rasteriser, where each sample costs full price.
  int msaaSamples = -1;
  // Without multisampling, smooth the 3D picture's edges in one pass over the screen.
  bool smoothEdges = true;
  // Side of the sun's shadow map in texels (0: no shadows).
  int shadowMapSize = 2048;
};

// Milliseconds of the last frame's passes, kept only while pass timing is on.
struct RenderPassTimes {
  double prepare = 0.0;      // gathering, culling, sorting, uploading (CPU)
  double shadows = 0.0;      // the sun's shadow map
  double meshes = 0.0;       // lit opaque meshes
  double sky = 0.0;          // the sky behind them
  double transparent = 0.0;  // see-through meshes
  double effects = 0.0;      // trails and particles
  double smoothing = 0.0;    // edge smoothing or the multisample resolve
  double overlay = 0.0;      // world texts, pop-ups, canvases, transitions
  double present = 0.0;      // the picture scaled into the window (the swap not included)
  double Total() const {
    return prepare + shadows + meshes + sky + transparent + effects + smoothing + overlay + present;
  }
};

// What the last frame drew.
struct RenderStats {
  int cameras = 0;       // drawing to the screen
  int pictureViews = 0;  // pictures that cameras drew (CameraDef::targetPicture)
  int drawCalls = 0;
  int meshInstances = 0;
  int triangles = 0;    // of the 3D meshes, shadow casters included
  int pointLights = 0;  // lamps lighting a 3D view (the most of any camera)
  int effectQuads = 0;  // trail segments and particles
  int uiQuads = 0;      // rectangles, pictures and glyphs
  int texts = 0;
  std::size_t glyphsCached = 0;
  RenderPassTimes passMs;
};

// Draws a scene with OpenGL 3.3: first the pictures that cameras draw for the UI to show
// (those it shows this frame, and only when they need it), then each enabled perspective
// camera's lit 3D view (in depth order), then the orthographic cameras (flat 2D boards),
// then world texts and damage
// pop-ups, the UI canvases with the screen transition at its sort order, into the game's
// picture of Screen::width x Screen::height pixels; then shows that picture in the window's
// game viewport, with bars around it. Only what is active is drawn. The only code that
// calls OpenGL.
class Renderer {
 public:
  explicit Renderer(RendererDef def = {});
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // After the window's GL context exists. False (logged) when shaders, fonts or buffers
  // cannot be had; Draw then does nothing.
  bool Init();
  bool Ready() const;
  // Where the picture goes: the window's drawable and the game's area in it.
  void SetOutput(const Viewport& viewport);

  // One frame of the scene, shown in the viewport (the window swaps it).
  void Draw(Scene& scene);
  // A frame that is not drawn: lays out its texts as Draw would, so the glyph atlas fills in
  // the same order and a later frame is drawn exactly as after drawing every frame. Draws
  // nothing.
  void Prepare(Scene& scene);
  // A frame with no scene: the bars' colour everywhere.
  void DrawBlank();
  // Waits until OpenGL has finished drawing (for timing).
  void Finish();
  // Profiling: every pass of the following frames waits for OpenGL to finish it and is timed
  // into Stats().passMs. Frames draw slower while it is on.
  void SetPassTiming(bool on);

  // The last frame's picture: RGB, rows top-down, Screen-sized. False before any frame.
  bool ReadPixels(std::vector<std::uint8_t>& rgb, int& width, int& height);
  // The last frame's picture as a PNG file.
  bool SaveScreenshot(const std::string& path);
  // What the window shows of the last frame, bars included, before the window swaps it: RGB,
  // rows top-down, the drawable's size. False before any frame.
  bool ReadWindowPixels(std::vector<std::uint8_t>& rgb, int& width, int& height);

  const RenderStats& Stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dh
