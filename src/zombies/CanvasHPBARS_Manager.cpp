#include "zombies/CanvasHPBARS_Manager.h"

#include "platform/render/Camera.h"
#include "platform/core/Instance.h"
#include "platform/ui/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "zombies/HPBAR.h"
#include "zombies/ZombieController.h"

CanvasHPBARS_Manager::~CanvasHPBARS_Manager() { dh::ClearInstance(Instance, this); }

void CanvasHPBARS_Manager::OnCreate() { dh::RegisterInstance(Instance, this); }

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
  for (HPBAR* bar : hpBars) {
    if (!bar->DoIHaveATarget()) continue;
    bar->GetObject().SetActive(true);
    glm::vec3 screen = cam->WorldToScreenPoint(bar->AssignedTarget->GetTransform().Position());
    if (screen.z > 0.0f) {
      if (bar->myRect) bar->myRect->SetScreenPosition({screen.x, screen.y + 150.0f});
    } else {
      // Behind the camera: hidden for this frame, the target kept.
      bar->GetObject().SetActive(false);
    }
  }
}
