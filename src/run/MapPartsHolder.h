#pragma once
#include <vector>

class MapOffsetHolder;

// One road map: its segments in road order, the rearmost first.
struct MapPartsHolder {
  std::vector<MapOffsetHolder*> parts;
};
