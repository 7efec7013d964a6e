#pragma once
#include <string>

#include "platform/core/Component.h"

// A main-weapon entry of the garage: its bar values, the numbers they stand for and its price
// as shown.
class WeaponHolderUI : public dh::Component {
 public:
  float speed = 0.0f;
  float attack = 0.0f;
  float type = 0.0f;
  std::string price;
  std::string values[3];  // the numbers beside the bars, as shown ("160", "18 m")
};
