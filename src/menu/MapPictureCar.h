#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace dh {
class Camera;
class SceneObject;
}  // namespace dh

// The car standing at the start of every map's picture is the one selected for the next run:
// when the selection changes, the maps' cars change with it and their pictures are drawn anew
// (the next time they show).
class MapPictureCar : public dh::Component {
 public:
  struct Map {
    dh::Camera* camera = nullptr;
    std::vector<dh::SceneObject*> cars;  // in car-ID order
  };
  std::vector<Map> Maps;

  void OnStart() override;
  void OnFrame() override;

  int ShownCarID() const { return shown_; }

 private:
  void Show(int carId);

  int shown_ = -1;
};
