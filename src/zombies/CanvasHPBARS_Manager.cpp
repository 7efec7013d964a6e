#include "zombies/CanvasHPBARS_Manager.h"

#include <cmath>

#include "platform/core/Instance.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIGroup.h"
#include "zombies/HPBAR.h"
#include "zombies/ZombieController.h"

namespace {

// Bars may touch a little before the farther one fades.
constexpr float kOverlapShare = 0.85f;

}  // namespace

CanvasHPBARS_Manager::~CanvasHPBARS_Manager() { dh::ClearInstance(Instance, this); }

void CanvasHPBARS_Manager::OnCreate() { dh::RegisterInstance(Instance, this); }

void CanvasHPBARS_Manager::OnStart() { placed_.reserve(hpBars.size()); }

void CanvasHPBARS_Manager::AssignHealthBar(ZombieController* zombie) {
  if (!zombie || zombie->DoIHaveHealthBar()) return;
  for (HPBAR* bar : hpBars) {
    // A bar hidden behind the camera is still its zombie's: handing it on would leave that
    // zombie holding a bar that follows another one.
    if (bar->GetObject().ActiveSelf() || bar->DoIHaveATarget()) continue;
    zombie->AssignHealthBar(bar);
    bar->AssignedTarget = zombie;
    return;
  }
}

void CanvasHPBARS_Manager::OnFrame() {
  if (!cam) return;
  const dh::Canvas* canvas = GetObject().Get<dh::Canvas>();
  const float pixelsPerUnit = canvas ? canvas->ScaleFactor() : 1.0f;
  placed_.clear();
  for (HPBAR* bar : hpBars) {
    if (!bar->DoIHaveATarget()) continue;
    bar->GetObject().SetActive(true);
    glm::vec3 screen = cam->WorldToScreenPoint(bar->AssignedTarget->GetTransform().Position());
    if (screen.z > 0.0f) {
      const glm::vec2 at{screen.x, screen.y + aboveTarget * pixelsPerUnit};
      if (bar->myRect) bar->myRect->SetScreenPosition(at);
      if (placed_.size() < placed_.capacity()) placed_.push_back({bar, screen.z, at});
    } else {
      // Behind the camera: hidden for this frame, the target kept.
      bar->GetObject().SetActive(false);
    }
  }
  Declutter(pixelsPerUnit);
}

// Nearest first: a bar stays clear unless a clear bar nearer the camera overlaps it.
void CanvasHPBARS_Manager::Declutter(float pixelsPerUnit) {
  for (std::size_t i = 1; i < placed_.size(); ++i)
    for (std::size_t j = i; j > 0 && placed_[j].depth < placed_[j - 1].depth; --j)
      std::swap(placed_[j], placed_[j - 1]);
  for (std::size_t i = 0; i < placed_.size(); ++i) {
    HPBAR& bar = *placed_[i].bar;
    const glm::vec2 size =
        (bar.myRect ? bar.myRect->SizeDelta() : glm::vec2(0.0f)) * pixelsPerUnit * kOverlapShare;
    bool covered = false;
    for (std::size_t j = 0; j < i && !covered; ++j) {
      if (placed_[j].bar->Covered()) continue;
      const glm::vec2 d = glm::abs(placed_[i].at - placed_[j].at);
      covered = d.x < size.x && d.y < size.y;
    }
    bar.SetCovered(covered, overlapAlpha);
  }
}
