#pragma once
#include <string>

#include "platform/core/Component.h"

// A car entry of the garage: its bar values (on the bars' scale), the numbers they stand
// for and its price as shown.
class CarHolderUI : public dh::Component {
 public:
  float speed = 0.0f;
  float health = 0.0f;
  float armor = 0.0f;
  std::string price;
  std::string values[3];  // the numbers beside the bars, as shown ("160", "18 m")
};
