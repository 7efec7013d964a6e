/*
 * Sets the main camera's field of view at start and again when the aspect changes.
 */
#include "presentation/PerspectiveCameraResize.h"

#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "presentation/AspectFit.h"

void PerspectiveCameraResize::OnStart() { Fit(); }

void PerspectiveCameraResize::OnFrame() {
  if (dh::Screen::Aspect() != fittedAspect_) Fit();
}

void PerspectiveCameraResize::Fit() {
  fittedAspect_ = dh::Screen::Aspect();
  // Looked up on each fit; at an aspect of 0.45, 60 degrees becomes 75.
  if (dh::Camera* cam = dh::Camera::Main())
    cam->SetFieldOfView(FitToAspect(fovAt1080p, targetAspect, fittedAspect_));
}
