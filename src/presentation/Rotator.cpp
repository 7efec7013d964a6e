/*
 * Scales the turn by frame time, so its speed does not depend on frame rate.
 */
#include "presentation/Rotator.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void Rotator::OnFrame() { GetTransform().Rotate(rotationDirection * dh::Time::deltaTime); }
