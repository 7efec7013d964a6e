#pragma once
#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"

namespace dh {

enum class TransitionKind {
  Circle,  // a hole in the colour, its radius growing with the progress to the full screen
  Wipe,    // the colour drawn back to the right edge as the progress grows
  Fade,    // the colour over the whole screen, its alpha 1 - progress
};

struct ScreenTransitionDef {
  float durationSec = 0.6f;  // the profile's duration
  TransitionKind kind = TransitionKind::Circle;
  glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
  // Drawn over every canvas of a lower sort order and under those of a higher one (a
  // loading panel can sit on top of it).
  int sortOrder = 1000;
  // A scene opens behind it: covered at its start, open after half the duration (game time).
  bool revealOnStart = true;
  // Progress at creation (and until the reveal, if any, begins).
  float progress = 0.0f;
};

// A full-screen transition drawn at a progress value: 0 is the screen fully covered by the
// colour, 1 the open screen. The renderer reads Progress() each frame; callers drive it
// with tweens over fractions of Duration(). Setting the progress ends a reveal in course.
class ScreenTransition : public Component {
 public:
  explicit ScreenTransition(ScreenTransitionDef def = {}) : def_(def) {
    def_.progress = Clamp01(def_.progress);
  }

  float Progress() const { return def_.progress; }
  void SetProgress(float p) {
    revealing_ = false;
    def_.progress = Clamp01(p);
  }
  float Duration() const { return def_.durationSec; }
  void SetDuration(float seconds) { def_.durationSec = seconds < 0.0f ? 0.0f : seconds; }
  TransitionKind Kind() const { return def_.kind; }
  void SetKind(TransitionKind kind) { def_.kind = kind; }
  const glm::vec4& Color() const { return def_.color; }
  void SetColor(const glm::vec4& c) { def_.color = c; }
  int SortOrder() const { return def_.sortOrder; }
  void SetSortOrder(int order) { def_.sortOrder = order; }
  // Anything to draw: the screen is not fully open.
  bool Covers() const { return def_.progress < 1.0f; }
  bool Revealing() const { return revealing_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  ScreenTransitionDef def_;
  bool revealing_ = false;
};

}  // namespace dh
