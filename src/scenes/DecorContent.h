#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "presentation/FlickerTunables.h"
#include "presentation/PulsingGlowTunables.h"
#include "presentation/RotatorTunables.h"
#include "scenes/RunContent.h"
#include "zombies/CircleArrangeTunables.h"

// content/decor.json: what decorates the road maps (turning props, flickering lamps, circle
// layouts that fill in group by group) and the HUD's pulsing warning. Purely visual.
struct DecorContent {
  using Part = RunContent::Part;

  // A prop with a still base and a turning head. Either `rotationDirection` (a constant
  // turn, degrees per second about the head's own axes) or per-axis speeds (`srot`).
  struct Turning {
    std::size_t segment = 0;
    glm::vec3 position{0.0f};  // local to the segment's start
    std::vector<Part> base;
    glm::vec3 pivot{0.0f};  // the head's place on the base
    bool perAxis = false;
    RotatorTunables constant;  // unless perAxis
    std::array<bool, 3> axisOn{false, false, false};
    glm::vec3 axisSpeed{50.0f};
    std::vector<Part> parts;  // the head
  };
  struct Lamp {
    std::size_t segment = 0;
    glm::vec3 position{0.0f};
    std::vector<Part> parts;
    bool hasLight = true;  // a lamp without one logs its error and stays still
    glm::vec3 lightPosition{0.0f};
    glm::vec3 color{0.0f};
    float range = 0.0f;
    FlickerTunables flicker;
  };
  // Marker points laid out in rings around `center`; each group's members (all built from
  // the group's parts) stand on the first points, one group every 3 seconds.
  struct Circle {
    std::size_t segment = 0;
    glm::vec3 center{0.0f};
    CircleArrangeTunables rings;
    int points = 0;
    struct Group {
      int count = 0;
      std::vector<Part> parts;
    };
    std::vector<Group> groups;  // at most four
  };
  struct MapDecor {
    std::size_t map = 0;  // index into RunContent::maps
    std::vector<Turning> turning;
    std::vector<Lamp> lamps;
    std::vector<Circle> circles;
  };
  struct Pulse : PulsingGlowTunables {
    bool on = false;
  };

  std::vector<MapDecor> maps;
  Pulse lowFuelPulse;
};
