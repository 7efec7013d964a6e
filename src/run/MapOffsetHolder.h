#pragma once
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

// One road segment of a map's ring.
class MapOffsetHolder : public dh::Component {
 public:
  // How far along X the segment jumps when it is re-laid: the length of its whole ring.
  float xOffset = 0.0f;
  // The segment's trigger volume, tagged "MapPart"; the car switches it off on entering.
  dh::SceneObject* MyColliderObject = nullptr;
};
