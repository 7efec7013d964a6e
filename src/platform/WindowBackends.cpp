/*
 * Registers an OpenAL factory with Audio and gives Haptics the controller rumble; the lambda
 * builds a backend when it is called.
 */
#include "platform/WindowBackends.h"

#include <memory>

#include "platform/audio/Audio.h"
#include "platform/audio/internal/OpenALAudioBackend.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/internal/ControllerRumble.h"

namespace dh {

void UseWindowBackends() {
  Audio::SetDeviceMaker(
      []() -> std::unique_ptr<AudioBackend> { return std::make_unique<OpenALAudioBackend>(); });
  Haptics::SetDevice(&ControllerRumble());
}

}  // namespace dh
