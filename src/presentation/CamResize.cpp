/*
 * Sets the camera's orthographic size on enable and again whenever the aspect differs from the
 * last one fitted.
 */
#include "presentation/CamResize.h"

#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "presentation/AspectFit.h"

void CamResize::OnEnable() { Fit(); }

void CamResize::OnFrame() {
  if (dh::Screen::Aspect() != fittedAspect_) Fit();
}

void CamResize::Fit() {
  fittedAspect_ = dh::Screen::Aspect();
  if (!myCam) return;
  // At an aspect of 0.45, 0.5625 / 0.45 * 10 gives 12.5.
  myCam->SetOrthographicSize(FitToAspect(orthographicSizeAt1080p, targetAspect, fittedAspect_));
}
