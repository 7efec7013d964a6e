#pragma once
#include <vector>

#include "platform/core/Component.h"

class Multiplier;

// One layout of gates on the puzzle board; only the picked layout is switched on.
class MapMultipliersHolder : public dh::Component {
 public:
  std::vector<Multiplier*> AllMapMultipliers;
};
