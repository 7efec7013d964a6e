#pragma once

namespace dh {

// The drawing costs a quality setting may drop at run time, read by the renderer every
// frame (the rendering resolution itself is Screen::width x height).
class RenderQuality {
 public:
  // The sun's shadow map (the renderer must have one: RendererDef::shadowMapSize > 0).
  static inline bool shadows = true;
  // Edge smoothing of the 3D picture (the renderer must smooth: RendererDef::smoothEdges).
  static inline bool smoothEdges = true;

  static void Reset() { shadows = smoothEdges = true; }
};

}  // namespace dh
