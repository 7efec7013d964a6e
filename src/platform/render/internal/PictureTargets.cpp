/*
 * Keeps one texture with its framebuffer and depth buffer for each picture the UI has shown. A
 * frame runs BeginFrame, then Shown for what the UI holds, then Draw, and Texture hands the result
 * to the UI. Shown only notes the wanted size; Fit makes or replaces the GL objects when Draw
 * needs them.
 */
#include "platform/render/internal/PictureTargets.h"

#include "platform/render/internal/GLApi.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/internal/GLTextureSampling.h"
#include "platform/render/internal/WorldPass.h"

namespace dh {

PictureTargets::~PictureTargets() { Clear(); }

void PictureTargets::Clear() {
  for (Target& t : targets_) Free(t);
  targets_.clear();
}

void PictureTargets::Free(Target& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.texture) glDeleteTextures(1, &t.texture);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  t.fbo = t.texture = t.depth = 0;
  t.size = glm::ivec2(0);
  t.valid = false;
}

PictureTargets::Target* PictureTargets::Find(PictureId id) {
  for (Target& t : targets_)
    if (t.id == id) return &t;
  return nullptr;
}

void PictureTargets::BeginFrame() {
  for (Target& t : targets_) {
    t.shown = false;
    t.wanted = glm::vec2(0.0f);
  }
}

void PictureTargets::Shown(PictureId id, glm::vec2 sizePx) {
  if (id == kNoPicture || sizePx.x < 1.0f || sizePx.y < 1.0f) return;
  Target* t = Find(id);
  // Adding an entry may move the others, so a pointer from Find must not be kept across this call.
  if (!t) t = &targets_.emplace_back(Target{.id = id});
  t->shown = true;
  // Shown at 100 x 50 and again at 80 x 60 pixels, a picture wants 200 x 120 texels: the larger is
  // taken side by side.
  t->wanted = glm::max(t->wanted, glm::min(sizePx * kSupersample, glm::vec2(float(kMaxSide))));
}

bool PictureTargets::Fit(Target& t) {
  const glm::vec2 have(t.size);
  // A side of 200 texels is kept while the wanted one lies between about 134 and 250.
  const bool fits = t.fbo && have.x >= t.wanted.x * 0.8f && have.y >= t.wanted.y * 0.8f &&
                    have.x <= t.wanted.x * 1.5f && have.y <= t.wanted.y * 1.5f;
  if (fits) return true;
  Free(t);
  const glm::ivec2 size = glm::max(glm::ivec2(glm::ceil(t.wanted)), glm::ivec2(1));
  glGenTextures(1, &t.texture);
  glBindTexture(GL_TEXTURE_2D, t.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  SetLinearClampSampling();
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
  glGenRenderbuffers(1, &t.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    Log::Error("renderer", "no picture of " + std::to_string(size.x) + "x" +
                               std::to_string(size.y) + " for a camera to draw into");
    Free(t);
    return false;
  }
  t.size = size;
  return true;
}

int PictureTargets::Draw(const std::vector<Camera*>& cameras, const DrawRegistry& registry,
                         WorldPass& world) {
  int drawn = 0;
  for (Target& t : targets_) {
    if (!t.shown) continue;
    const Camera* camera = nullptr;
    for (const Camera* c : cameras)
      if (c->TargetPicture() == t.id) {
        camera = c;
        break;
      }
    if (!camera) continue;
    const glm::ivec2 before = t.size;
    // A failed Fit leaves the target freed, so Texture gives 0 for it, and the next frame that
    // shows it tries again.
    if (!Fit(t)) continue;
    // Fit clears `valid` when it replaces the texture, so even a camera that draws once has to
    // fill the new one.
    const bool current = t.valid && t.size == before && camera->DrawOnce() &&
                         t.drawnVersion == camera->PictureVersion();
    if (current) continue;
    world.Draw(*camera, registry, t.fbo, t.size.x, t.size.y);
    t.valid = true;
    t.drawnVersion = camera->PictureVersion();
    ++drawn;
  }
  return drawn;
}

unsigned PictureTargets::Texture(PictureId id) const {
  for (const Target& t : targets_)
    if (t.id == id && t.valid) return t.texture;
  return 0;
}

}  // namespace dh
