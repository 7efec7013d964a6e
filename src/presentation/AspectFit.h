#pragma once

// The value a camera needs so that the reference width stays visible: unchanged at the
// reference aspect or wider, scaled up by how much narrower the screen is.
inline float FitToAspect(float valueAtReference, float targetAspect, float aspect) {
  if (aspect > targetAspect || aspect <= 0.0f) return valueAtReference;
  return targetAspect / aspect * valueAtReference;
}
