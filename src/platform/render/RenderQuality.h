#pragma once

namespace dh {

// What the renderer draws, set by the game's quality level and read every frame (the
// rendering resolution itself is Screen::width x height). Each switch picks a variant of the
// shaders compiled without the dropped work: a software rasteriser runs both sides of every
// branch, so only a feature left out of the program costs nothing.
class RenderQuality {
 public:
  // The sun's shadow map (the renderer must have one: RendererDef::shadowMapSize > 0), and
  // its texels per side (at most RendererDef::shadowMapSize; unused without shadows).
  static inline bool shadows = true;
  static inline int shadowMapSize = 2048;
  // Edge smoothing of the 3D picture (the renderer must smooth: RendererDef::smoothEdges).
  static inline bool smoothEdges = true;
  // The most point lights (lamps) lighting a view, nearest first; 0 to 4.
  static inline int pointLights = 4;
  // Layers of value noise mottling flat ground (0: plain, 1: coarse, 2: coarse and fine).
  static inline int groundGrain = 2;
  // The soft rim of sky light on upright surfaces, which lifts figures off the ground.
  static inline bool rimLight = true;

  static void Reset() {
    shadows = smoothEdges = rimLight = true;
    shadowMapSize = 2048;
    pointLights = 4;
    groundGrain = 2;
  }
};

}  // namespace dh
