#pragma once
#include "platform/core/Component.h"

namespace dh {
class SceneObject;
}

// A garage entry's model in the showroom: switched on while the entry shows and off when it
// does not, so the showroom's camera draws only the car or weapon on show.
class ShowroomSlot : public dh::Component {
 public:
  dh::SceneObject* Model = nullptr;

  void OnEnable() override;
  void OnDisable() override;
};
