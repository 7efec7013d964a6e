/*
 * Draws a scene into an offscreen picture of Screen::width by Screen::height and shows that
 * picture in the window. Draw() builds the UI's list, lets cameras fill the pictures it shows,
 * draws the screen's cameras, resolves their edges, lays world texts, canvases and transitions on
 * top, and presents the result. These steps share the targets, flags and counts in Impl, and later
 * ones rely on what earlier ones set, so their order matters. Init() must succeed first; until
 * then the drawing and reading calls return early. The GL context must be current throughout,
 * destruction included.
 */
#include "platform/render/Renderer.h"

#include "platform/render/RenderQuality.h"

#include "platform/render/internal/GLApi.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawRegistry.h"
#include "platform/render/Screenshot.h"
#include "platform/render/internal/EdgeSmoothing.h"
#include "platform/render/internal/GLTextureSampling.h"
#include "platform/render/internal/GlyphAtlas.h"
#include "platform/render/internal/Palette.h"
#include "platform/render/internal/PassClock.h"
#include "platform/render/internal/PicturePresenter.h"
#include "platform/render/internal/PictureTargets.h"
#include "platform/render/internal/UIBatch.h"
#include "platform/render/internal/WorldPass.h"
#include "platform/ui/DamagePopupSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/PictureLibrary.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenTransition.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/UIRegistry.h"
#include "platform/ui/WorldText.h"

namespace dh {

namespace {

// Stable and allocation-free, for the few cameras and transitions of a frame.
template <class T, class Less>
void InsertionSort(std::vector<T>& items, Less less) {
  // An item moves only while it is strictly less than the one before it, which keeps equal ones in
  // their first order: cameras of the same kind and depth draw in the order they were enabled.
  for (std::size_t i = 1; i < items.size(); ++i)
    for (std::size_t j = i; j > 0 && less(items[j], items[j - 1]); --j)
      std::swap(items[j], items[j - 1]);
}

// A text anchored at a world point, as the camera sees it: its screen point and pixels per
// world unit there; false behind the camera.
bool Project(const Camera& camera, const glm::vec3& world, glm::vec2& screen, float& pxPerUnit) {
  const glm::vec3 s = camera.WorldToScreenPoint(world);
  // Depth is tested before x and y are used, since a point behind a perspective camera projects
  // mirrored.
  if (s.z <= camera.NearClip()) return false;
  screen = {s.x, s.y};
  // Picture height over the world height seen at that depth. At 1080 pixels, an orthographic size
  // of 5 gives 108 pixels per unit; a 90 degree perspective view at depth 10 gives 1080 / (2 * 1 *
  // 10) = 54.
  pxPerUnit = camera.Orthographic()
                  ? float(Screen::height) / (2.0f * camera.OrthographicSize())
                  : float(Screen::height) /
                        (2.0f * std::tan(glm::radians(camera.FieldOfView()) * 0.5f) * s.z);
  return true;
}

}  // namespace

struct Renderer::Impl {
  RendererDef def;
  bool ready = false;
  Viewport output;
  GlyphAtlas atlas;
  UIBatch ui;
  WorldPass world;
  UIDrawList uiList;
  // This list and the next are cleared and refilled each frame, so their storage is reused once it
  // has grown.
  std::vector<const Camera*> cameras;
  std::vector<const ScreenTransition*> transitions;
  RenderStats stats;

  // The game's picture `fbo` (a texture), which the UI draws on, the window shows and
  // screenshots read. The 3D views draw first into a multisampled picture resolved into it,
  // or into a texture whose edges are smoothed into it.
  unsigned msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
  unsigned sceneFbo = 0, sceneTex = 0, sceneDepth = 0;
  unsigned fbo = 0, pictureTex = 0, depth = 0;
  // A size of 0 means there are no targets. More than one sample selects the multisampled path; it
  // drops to 1, and stays there across resizes, when that target can't be made.
  int width = 0, height = 0, samples = 1;
  // Init() sets this only without multisampling, so the two ways of smoothing edges are not used
  // together.
  bool smooth = false;
  bool worldDrawn = false;    // a camera draws this frame
  bool blackPending = false;  // none does: the picture is still to clear
  EdgeSmoothing smoothing;
  PicturePresenter presenter;
  PictureTargets pictures;
  PassClock clock;
  // Set by Draw() and DrawBlank(); before that there is no picture to read back.
  bool drewFrame = false;

  ~Impl() { FreeTargets(); }

  // Names that are 0 are skipped, so this also clears a half-made set. Zeroing the size makes the
  // next EnsureTargets() build everything again.
  void FreeTargets() {
    const GLuint fbos[] = {msaaFbo, sceneFbo, fbo};
    const GLuint rbs[] = {msaaColor, msaaDepth, sceneDepth, depth};
    const GLuint textures[] = {sceneTex, pictureTex};
    for (GLuint f : fbos)
      if (f) glDeleteFramebuffers(1, &f);
    for (GLuint r : rbs)
      if (r) glDeleteRenderbuffers(1, &r);
    for (GLuint t : textures)
      if (t) glDeleteTextures(1, &t);
    msaaFbo = msaaColor = msaaDepth = sceneFbo = sceneTex = sceneDepth = 0;
    fbo = pictureTex = depth = 0;
    width = height = 0;
  }

  // Makes a colour texture with a depth buffer, for drawing that a later pass has to sample. The
  // names are written even when the framebuffer is incomplete, so the caller must free them on
  // failure, and must not pass in names still in use, because they are overwritten.
  static bool TextureTarget(int w, int h, unsigned& fbo, unsigned& texture, unsigned& depth) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The null pointer reserves storage without filling it: the contents are undefined until
    // something draws or clears.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    SetLinearClampSampling();
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
  }

  // Like TextureTarget(), but with multisampled renderbuffers, which no shader can sample: the
  // colour leaves only through the blit in Resolve(). Both attachments use the same sample count,
  // as the framebuffer would be incomplete otherwise.
  static bool Target(int w, int h, int samples, unsigned& fbo, unsigned& color, unsigned& depth) {
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
  }

  // Keeps the targets while the size is unchanged and rebuilds them all when it changes. Only the
  // picture itself is essential: without it the caller gives up the frame, while a failed
  // multisampled or smoothing target just turns that smoothing off. Sizes below 1 are raised to 1,
  // since an attachment of zero size can't be complete.
  bool EnsureTargets(int w, int h) {
    w = std::max(w, 1), h = std::max(h, 1);
    if (w == width && h == height && fbo) return true;
    FreeTargets();
    if (!TextureTarget(w, h, fbo, pictureTex, depth)) {
      Log::Error("renderer",
                 "no offscreen picture of " + std::to_string(w) + "x" + std::to_string(h));
      FreeTargets();
      return false;
    }
    if (samples > 1 && !Target(w, h, samples, msaaFbo, msaaColor, msaaDepth)) {
      Log::Warning("renderer", "no multisampled picture; edges stay unsmoothed");
      samples = 1;
      const GLuint f = msaaFbo, rbs[] = {msaaColor, msaaDepth};
      glDeleteFramebuffers(1, &f);
      for (GLuint r : rbs) glDeleteRenderbuffers(1, &r);
      msaaFbo = msaaColor = msaaDepth = 0;
    }
    if (samples <= 1 && smooth && !TextureTarget(w, h, sceneFbo, sceneTex, sceneDepth)) {
      Log::Warning("renderer", "no picture to smooth edges from; edges stay unsmoothed");
      smooth = false;
    }
    // Recorded last: after a failed attempt the size is still 0, so the next call tries again.
    width = w, height = h;
    return true;
  }

  // Smoothing this frame: set up at start, not dropped by the quality setting, and a camera
  // draws (a menu of canvases alone has no edges to smooth).
  bool SmoothNow() const { return smooth && RenderQuality::smoothEdges && worldDrawn; }
  // Without a camera the UI draws straight on the picture. Otherwise the multisampled target comes
  // first, then the smoothing one, then the picture itself. DrawCameras() must have set worldDrawn
  // for this frame before this is asked.
  unsigned WorldTarget() const {
    return !worldDrawn ? fbo : samples > 1 ? msaaFbo : SmoothNow() ? sceneFbo : fbo;
  }

  // The view that world texts are placed by. Unlike Camera::Main(), it prefers a perspective
  // camera when none is tagged, so an untagged orthographic overlay enabled earlier doesn't take
  // the texts.
  static const Camera* MainCamera(const DrawRegistry& r) {
    for (const Camera* c : r.Cameras())
      if (!c->DrawsToPicture() && c->GetObject().CompareTag(Camera::kMainCameraTag)) return c;
    for (const Camera* c : r.Cameras())
      if (!c->DrawsToPicture() && !c->Orthographic()) return c;
    for (const Camera* c : r.Cameras())
      if (!c->DrawsToPicture()) return c;
    return nullptr;
  }

  // The pictures the UI shows this frame, at their sizes on screen.
  void FindShownPictures() {
    pictures.BeginFrame();
    for (const UIDrawItem& item : uiList.Items()) {
      if (item.kind != UIDrawKind::Image) continue;
      const PictureId id = item.image->Picture();
      const PictureDef* def = PictureLibrary::Get(id);
      if (!def || def->shape != PictureShape::CameraView) continue;
      // Edge lengths rather than a bounding box, so a rotated image still reports its own width
      // and height.
      pictures.Shown(id, {glm::length(item.corners[1] - item.corners[0]),
                          glm::length(item.corners[3] - item.corners[0])});
    }
  }

  void DrawCameras(const DrawRegistry* registry) {
    world.ResetStats();
    // Picture views go through the same world pass as the screen's, so its stats are reset before
    // them. They come first because the overlay needs their textures later in the frame.
    if (registry) stats.pictureViews = pictures.Draw(registry->Cameras(), *registry, world);
    cameras.clear();
    if (registry)
      for (const Camera* c : registry->Cameras())
        if (!c->DrawsToPicture()) cameras.push_back(c);
    // Perspective views first, then the orthographic ones over them; each kind by depth.
    InsertionSort(cameras, [](const Camera* a, const Camera* b) {
      if (a->Orthographic() != b->Orthographic()) return !a->Orthographic();
      return a->Depth() < b->Depth();
    });
    worldDrawn = !cameras.empty();
    // What no camera covers stays black, as on a phone. With no camera at all the UI goes
    // straight on the picture, and its backdrop may cover it whole: that clear waits for it.
    blackPending = cameras.empty();
    // Only the first view matters here: if it doesn't clear colour itself, it would draw over old
    // or undefined pixels. Later views are drawn on top of it.
    if (!cameras.empty() && cameras.front()->Clear() != CameraClear::Color) {
      glBindFramebuffer(GL_FRAMEBUFFER, WorldTarget());
      glViewport(0, 0, width, height);
      glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      // glClear obeys the depth mask, so depth would keep its old values with the mask off.
      glDepthMask(GL_TRUE);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // The list is empty without a registry, so the pointer is valid whenever this loop runs.
    for (const Camera* c : cameras) world.Draw(*c, *registry, WorldTarget(), width, height);
    stats.cameras = int(cameras.size());
    stats.drawCalls += world.Stats().drawCalls;
    stats.meshInstances = world.Stats().instances;
    stats.triangles = world.Stats().triangles;
    stats.pointLights = world.Stats().pointLights;
    stats.effectQuads = world.Stats().fxQuads;
  }

  // The 3D views into the picture the UI draws on.
  // False when nothing was to resolve.
  bool Resolve() {
    if (!worldDrawn) return false;
    if (samples > 1) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
      // Resolving a multisampled source needs rectangles of equal size, which holds because both
      // targets are built together.
      glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      return true;
    }
    // The views went straight into the picture, so there is no pass to do or to time.
    if (!SmoothNow()) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, width, height);
    // The source and the target are separate textures, as reading the texture being drawn to is
    // undefined in OpenGL.
    smoothing.Apply(sceneTex, width, height);
    return true;
  }

  void AddWorldText(const Camera& camera, std::string_view text, const glm::vec3& at,
                    float fontSize, TextAlignment alignment, bool bold, const glm::vec4& color) {
    glm::vec2 screen;
    float pxPerUnit = 0.0f;
    if (text.empty() || !Project(camera, at, screen, pxPerUnit)) return;
    TextBox box{.origin = screen};
    TextStyle style{
        .lineHeightPx = fontSize * pxPerUnit, .alignment = alignment, .bold = bold, .color = color};
    ui.AddText(atlas, text, box, style, UIRect{{0, 0}, {float(width), float(height)}});
    ++stats.texts;
  }

  void AddWorldTexts(Scene& scene, const DrawRegistry& registry, const UIRegistry* uiRegistry) {
    // One camera places all world texts, however many views are drawn.
    const Camera* camera = MainCamera(registry);
    if (!camera) return;
    if (uiRegistry)
      for (const WorldText* t : uiRegistry->WorldTexts())
        if (camera->Draws(t->GetObject()))
          AddWorldText(*camera, t->GetText(), t->WorldPosition(), t->FontSize(), t->Alignment(),
                       t->Bold(), t->Color());
    // Popups are shown whatever the camera's culling mask, unlike the texts above, which are
    // tested by layer.
    if (const DamagePopupSystem* popups = scene.FindSystem<DamagePopupSystem>())
      for (const DamagePopupSystem::Popup& p : popups->Popups())
        if (p.active)
          AddWorldText(*camera, p.Text(), p.position, p.look.fontSize * p.scale,
                       TextAlignment::Center, p.look.bold, p.DrawColor());
  }

  void AddTransition(const ScreenTransition& t) {
    // Progress 0 covers the whole picture and 1 uncovers it.
    const float p = t.Progress(), w = float(width), h = float(height);
    glm::vec4 c = t.Color();
    switch (t.Kind()) {
      case TransitionKind::Circle:
        // The radius grows to half the diagonal, so at progress 1 the hole reaches the corners.
        // For 800 by 600 that is 500 pixels, or 250 halfway.
        ui.AddHole(c, p * 0.5f * std::sqrt(w * w + h * h));
        break;
      case TransitionKind::Wipe:
        // The covered part shrinks towards the right edge: at progress 0.25 and width 800 it
        // starts at 200 and is 600 wide.
        ui.AddRect(UIRect{{p * w, 0.0f}, {(1.0f - p) * w, h}}, c);
        break;
      case TransitionKind::Fade:
        c.a *= 1.0f - p;
        ui.AddRect(UIRect{{0.0f, 0.0f}, {w, h}}, c);
        break;
    }
  }

  void AddText(const UIDrawItem& item) {
    const Text& text = *item.text;
    // Font sizes are in the rectangle's own units: its scale (a punch, a pop) grows them too.
    float pxPerUnit = item.pixelScale;
    if (const RectTransform* rt = item.object->Get<RectTransform>()) {
      const RectFrame f = rt->Frame();
      // The length of the frame's y axis is its vertical scale: font size 20 with scale 1.5 and 2
      // pixels per canvas unit gives lines of 60 pixels.
      pxPerUnit = glm::length(glm::vec2(f.toCanvas[1])) * f.pixelScale;
    }
    // Corner 0 is the origin, 1 lies along the width and 3 along the height. The unit axes carry
    // any rotation to the text; an edge of zero length falls back to the plain axis, which avoids
    // dividing by zero.
    const glm::vec2 ex = item.corners[1] - item.corners[0], ey = item.corners[3] - item.corners[0];
    const float sx = glm::length(ex), sy = glm::length(ey);
    TextBox box{item.corners[0],
                sx > 0.0f ? ex / sx : glm::vec2(1, 0),
                sy > 0.0f ? ey / sy : glm::vec2(0, 1),
                {sx, sy}};
    TextStyle style{.lineHeightPx = text.FontSize() * pxPerUnit,
                    .alignment = text.Alignment(),
                    .bold = text.Bold(),
                    .color = item.color};
    ui.AddText(atlas, text.GetText(), box, style, item.clip);
    ++stats.texts;
  }

  // The UI hands over its draw list; the renderer only reads it.
  void AddCanvases(const UIRegistry& registry) {
    transitions.clear();
    for (const ScreenTransition* t : registry.Transitions())
      if (t->Covers()) transitions.push_back(t);
    InsertionSort(transitions, [](const ScreenTransition* a, const ScreenTransition* b) {
      return a->SortOrder() < b->SortOrder();
    });
    // Merges the sorted transitions into the draw list, which must be in ascending sort order for
    // this to work. A transition goes above items of its own order and below higher ones: with
    // order 5 among items 3, 5 and 7, it is added just before 7. Those above every item are added
    // after the loop.
    std::size_t next = 0;
    for (const UIDrawItem& item : uiList.Items()) {
      while (next < transitions.size() && item.sortOrder > transitions[next]->SortOrder())
        AddTransition(*transitions[next++]);
      if (item.kind == UIDrawKind::Image) {
        const Image& image = *item.image;
        const UIFill fill{image.GetFillMethod(), image.FillAmount(), image.FillReversed()};
        ui.AddImage(item.corners, item.color, PictureLibrary::Get(image.Picture()), fill, item.clip,
                    atlas, pictures.Texture(image.Picture()));
      } else if (item.kind == UIDrawKind::Text) {
        AddText(item);
      }
    }
    while (next < transitions.size()) AddTransition(*transitions[next++]);
  }

  // Lays everything flat over the resolved picture in one batch. World texts are added before the
  // canvases, so the UI covers them. Nothing is drawn until Flush(), which lets the batch be
  // examined before deciding on the clear.
  void DrawOverlay(Scene& scene, const DrawRegistry* registry, const UIRegistry* uiRegistry) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque picture stays opaque: a source alpha of 0.5 over
    // 1 gives 0.5 + 1 * 0.5 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ui.Begin(width, height);
    if (registry) AddWorldTexts(scene, *registry, uiRegistry);
    if (uiRegistry) AddCanvases(*uiRegistry);
    // Skipping the clear saves filling the picture twice when the first thing in the batch covers
    // it whole.
    if (blackPending && !ui.StartsByCovering(width, height)) {
      glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    ui.Flush(atlas.Texture());
    stats.uiQuads = int(ui.QuadCount());
    stats.drawCalls += ui.DrawCalls();
    glDisable(GL_BLEND);
    // Depth writes go back on, or later depth clears would have no effect.
    glDepthMask(GL_TRUE);
  }

  void KeepPassTimes() {
    // With the clock off the times keep the defaults Draw() reset them to.
    if (!clock.Enabled()) return;
    RenderPassTimes& t = stats.passMs;
    t.prepare = clock.Ms(RenderPass::Prepare);
    t.shadows = clock.Ms(RenderPass::Shadows);
    t.meshes = clock.Ms(RenderPass::Meshes);
    t.sky = clock.Ms(RenderPass::Sky);
    t.transparent = clock.Ms(RenderPass::Transparent);
    t.effects = clock.Ms(RenderPass::Effects);
    t.smoothing = clock.Ms(RenderPass::Smoothing);
    t.overlay = clock.Ms(RenderPass::Overlay);
    t.present = clock.Ms(RenderPass::Present);
  }

  void Present() {
    // With no window area there is nothing to show, but the offscreen picture is still drawn and
    // can be read.
    if (output.drawableWidth <= 0 || output.drawableHeight <= 0) return;
    presenter.Show(fbo, pictureTex, width, height, output);
  }
};

Renderer::Renderer(RendererDef def) : impl_(std::make_unique<Impl>()) {
  impl_->def = std::move(def);
}
// Defaulted here, where Impl is complete, because the owning pointer has to delete it.
Renderer::~Renderer() = default;

bool Renderer::Init() {
  Impl& r = *impl_;
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  // Major and minor are joined into one number for the comparison: 3.3 becomes 33 and 4.1 becomes
  // 41.
  if (major * 10 + minor < gl::kContextMajor * 10 + gl::kContextMinor) {
    Log::Error("renderer", std::string(gl::kEs ? "OpenGL ES " : "OpenGL ") +
                               std::to_string(gl::kContextMajor) + "." +
                               std::to_string(gl::kContextMinor) + " is needed, this context has " +
                               std::to_string(major) + "." + std::to_string(minor));
    return false;
  }
  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  const std::string rendererName = gl::RendererName();
  const bool software = rendererName.find("llvmpipe") != std::string::npos ||
                        rendererName.find("softpipe") != std::string::npos ||
                        rendererName.find("SwiftShader") != std::string::npos ||
                        rendererName.find("Software") != std::string::npos;
  // A setting of 0 or more is taken as asked. A negative one picks by renderer: 1 sample for a
  // software rasteriser, where each extra sample costs processor time, and 4 otherwise.
  const int wanted = r.def.msaaSamples >= 0 ? r.def.msaaSamples : software ? 1 : 4;
  // The outer limit of at least 1 keeps the clamp's range valid even if the driver reports 0.
  r.samples = std::clamp(wanted, 1, std::max(maxSamples, 1));
  r.smooth = r.samples <= 1 && r.def.smoothEdges;
  // The first failure stops the chain and leaves `ready` false, so later draws do nothing.
  if (!r.atlas.Init(r.def.fontPath, r.def.boldFontPath) || !r.ui.Init() ||
      !r.world.Init(r.def.shadowMapSize) || !r.smoothing.Init() || !r.presenter.Init())
    return false;
  // The world pass marks its own stages on the same clock that Draw() marks the rest on.
  r.world.SetClock(&r.clock);
  r.ready = true;
  return true;
}

bool Renderer::Ready() const { return impl_->ready; }
void Renderer::SetOutput(const Viewport& viewport) { impl_->output = viewport; }

void Renderer::Draw(Scene& scene) {
  Impl& r = *impl_;
  if (!r.ready || !r.EnsureTargets(Screen::width, Screen::height)) return;
  r.stats = {};
  r.atlas.BeginFrame();
  // Clears and blits obey the scissor box, so one left on would cut them down to its rectangle.
  glDisable(GL_SCISSOR_TEST);

  r.clock.BeginFrame();
  const DrawRegistry* registry = scene.FindSystem<DrawRegistry>();
  // The UI's list first: it tells which pictures cameras must draw before the screen's views.
  r.uiList.Build(scene);
  r.FindShownPictures();
  r.DrawCameras(registry);
  // Marked only when a resolve really ran.
  if (r.Resolve()) r.clock.Mark(RenderPass::Smoothing);
  r.DrawOverlay(scene, registry, scene.FindSystem<UIRegistry>());
  r.clock.Mark(RenderPass::Overlay);
  r.stats.glyphsCached = r.atlas.GlyphCount();
  r.Present();
  r.clock.Mark(RenderPass::Present);
  // Read after the last mark, so the time for presenting is included.
  r.KeepPassTimes();
  r.drewFrame = true;
}

// Walks the texts and canvases as Draw() would, so that the glyphs they need are requested ahead
// of the first frame, for example at load. Nothing reaches the picture, and no camera draws.
void Renderer::Prepare(Scene& scene) {
  Impl& r = *impl_;
  if (!r.ready || !r.EnsureTargets(Screen::width, Screen::height)) return;
  r.atlas.BeginFrame();
  // The overlay's glyph requests without its draw: the batch is emptied by the next Begin.
  r.ui.Begin(r.width, r.height);
  const DrawRegistry* registry = scene.FindSystem<DrawRegistry>();
  if (registry) r.AddWorldTexts(scene, *registry, scene.FindSystem<UIRegistry>());
  r.uiList.Build(scene);
  if (const UIRegistry* ui = scene.FindSystem<UIRegistry>()) r.AddCanvases(*ui);
  r.ui.Begin(r.width, r.height);
}

// Fills the picture with the bar colour and presents it, with no scene needed. It counts as a
// drawn frame, so it can be read back too.
void Renderer::DrawBlank() {
  Impl& r = *impl_;
  if (!r.ready || !r.EnsureTargets(Screen::width, Screen::height)) return;
  r.stats = {};
  glBindFramebuffer(GL_FRAMEBUFFER, r.fbo);
  glViewport(0, 0, r.width, r.height);
  glClearColor(Palette::kBars.r, Palette::kBars.g, Palette::kBars.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  r.Present();
  r.drewFrame = true;
}

void Renderer::Finish() {
  if (!impl_->ready) return;
  if constexpr (gl::kEs) {
    // A browser's WebGL finish returns before the drawing is done; reading a pixel back waits.
    std::uint8_t pixel[4];
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->fbo);
    // One pixel is enough: its value isn't used, only the wait for it.
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  } else {
    glFinish();
  }
}

void Renderer::SetPassTiming(bool on) { impl_->clock.SetEnabled(on); }

// Gives the offscreen picture as tightly packed RGB, top row first, at the size of the last
// targets. It returns false, leaving the outputs untouched, before anything was drawn.
bool Renderer::ReadPixels(std::vector<std::uint8_t>& rgb, int& width, int& height) {
  Impl& r = *impl_;
  if (!r.ready || !r.drewFrame) return false;
  width = r.width, height = r.height;
  const std::size_t pixels = std::size_t(width) * std::size_t(height);
  // RGBA is the one layout OpenGL ES must read back; the alpha is dropped after.
  rgb.resize(pixels * 4);
  // Mesa's software rasterizer can still be filling the picture on its own threads, and on a
  // busy machine the read then sees half of this frame or the last one: wait for it.
  glFinish();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, r.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgb.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Packs in place from the front. The write position i * 3 + c never passes the read position i *
  // 4 + c, so no byte is overwritten before it is read: pixel 1 moves from bytes 4 to 6 into bytes
  // 3 to 5.
  for (std::size_t i = 0; i < pixels; ++i)
    for (std::size_t c = 0; c < 3; ++c) rgb[i * 3 + c] = rgb[i * 4 + c];
  rgb.resize(pixels * 3);
  // OpenGL returns the bottom row first, while image files start at the top.
  Screenshot::FlipRows(rgb, width, height, 3);
  return true;
}

// Reads what the window is about to show, at the drawable's size, with whatever the presenter put
// around the picture. Call it after drawing and before the buffers are swapped, as the back
// buffer's contents are undefined after a swap.
bool Renderer::ReadWindowPixels(std::vector<std::uint8_t>& rgb, int& width, int& height) {
  Impl& r = *impl_;
  if (!r.ready || !r.drewFrame || r.output.drawableWidth <= 0 || r.output.drawableHeight <= 0)
    return false;
  width = r.output.drawableWidth, height = r.output.drawableHeight;
  const std::size_t pixels = std::size_t(width) * std::size_t(height);
  // RGBA is the layout every OpenGL reads back; the alpha is dropped after.
  rgb.resize(pixels * 4);
  glFinish();
  // Framebuffer 0 is the window's own, not the offscreen picture that ReadPixels() uses.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgb.data());
  for (std::size_t i = 0; i < pixels; ++i)
    for (std::size_t c = 0; c < 3; ++c) rgb[i * 3 + c] = rgb[i * 4 + c];
  rgb.resize(pixels * 3);
  Screenshot::FlipRows(rgb, width, height, 3);
  return true;
}

// Saves the offscreen picture, so the file has the rendering resolution and not the window's.
// False means either that nothing was drawn yet or that the file couldn't be written.
bool Renderer::SaveScreenshot(const std::string& path) {
  std::vector<std::uint8_t> rgb;
  int w = 0, h = 0;
  if (!ReadPixels(rgb, w, h)) {
    Log::Error("screenshot", "nothing drawn yet for " + path);
    return false;
  }
  return Screenshot::WritePng(path, w, h, rgb);
}

const RenderStats& Renderer::Stats() const { return impl_->stats; }

}  // namespace dh
