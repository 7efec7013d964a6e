#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/DrawRegistry.h"

namespace dh {

TrailRenderer::TrailRenderer(TrailRendererDef def) : def_(def) {
  points_.resize(static_cast<std::size_t>(std::max(def_.maxPoints, 2)));
}

glm::vec3 TrailRenderer::Head() const { return GetTransform().Position(); }

float TrailRenderer::AgeShare(const TrailPoint& p) const {
  if (def_.timeSec <= 0.0f) return 1.0f;
  return Clamp01(float(Time::time - p.time) / def_.timeSec);
}

void TrailRenderer::Sample(double now) {
  // Expired points leave from the old end.
  while (count_ > 0 && now - Point(0).time > def_.timeSec) --count_;
  if (!def_.emitting) return;
  glm::vec3 pos = Head();
  // Measured from the last point laid, even once it has expired: a trail standing still fades away.
  if (laidAny_ && glm::distance(lastLaid_, pos) < def_.minVertexDistance) return;
  laidAny_ = true;
  lastLaid_ = pos;
  points_[head_] = {pos, now};
  head_ = (head_ + 1) % points_.size();
  count_ = std::min(count_ + 1, static_cast<int>(points_.size()));
}

void TrailRenderer::OnEnable() { GetScene().System<DrawRegistry>().Add(*this); }

void TrailRenderer::OnDisable() {
  if (auto* r = GetScene().FindSystem<DrawRegistry>()) r->Remove(*this);
}

}  // namespace dh
