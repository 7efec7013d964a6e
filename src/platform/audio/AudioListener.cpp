/*
 * Clamps and stores the listener volume, then passes it to the backends.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>

#include "platform/audio/Audio.h"

namespace dh {

void AudioListener::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  Audio::ApplyListenerVolume(volume_);
}

}  // namespace dh
