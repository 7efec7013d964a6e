#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"

namespace dh {

struct TrailRendererDef {
  float timeSec = 0.3f;   // how long a point stays
  float width = 0.2f;     // at the head
  float endWidth = 0.0f;  // at the oldest point
  glm::vec4 color{1.0f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float minVertexDistance = 0.05f;  // the object must move this far before a new point
  int maxPoints = 32;
  bool emitting = true;
};

struct TrailPoint {
  glm::vec3 position{0.0f};
  double time = 0.0;  // scaled game time it was laid
};

// A fading ribbon behind a moving object: a bounded ring of the object's recent positions,
// sampled once a frame (frame step 7) on game time. The ribbon runs from the oldest point
// through the newer ones to Head(). The points stay when the object is switched off and on
// again: a pooled object that jumps calls Clear().
class TrailRenderer : public Component {
 public:
  explicit TrailRenderer(TrailRendererDef def = {});

  void Clear() {
    count_ = 0;
    laidAny_ = false;
  }
  bool Emitting() const { return def_.emitting; }
  void SetEmitting(bool on) { def_.emitting = on; }
  float TimeSec() const { return def_.timeSec; }
  void SetTimeSec(float s) { def_.timeSec = s; }
  float Width() const { return def_.width; }
  void SetWidth(float w) { def_.width = w; }
  float EndWidth() const { return def_.endWidth; }
  const glm::vec4& Color() const { return def_.color; }
  void SetColor(const glm::vec4& c) { def_.color = c; }
  const glm::vec4& EndColor() const { return def_.endColor; }

  int PointCount() const { return count_; }
  // 0 is the oldest point.
  const TrailPoint& Point(int i) const {
    return points_[(head_ + points_.size() - count_ + i) % points_.size()];
  }
  // The newest end of the ribbon: the object's current position.
  glm::vec3 Head() const;
  // 0 at the head, 1 for a point about to expire.
  float AgeShare(const TrailPoint& p) const;

  // --- registry side ---
  void Sample(double now);

  void OnEnable() override;
  void OnDisable() override;

 private:
  TrailRendererDef def_;
  std::vector<TrailPoint> points_;  // a ring; head_ is where the next point goes
  std::size_t head_ = 0;
  int count_ = 0;
  glm::vec3 lastLaid_{0.0f};
  bool laidAny_ = false;
};

}  // namespace dh
