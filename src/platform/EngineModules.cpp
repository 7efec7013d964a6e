/*
 * Registers the modules above core with EngineServices as named sets of callbacks. The tween entry
 * also takes part in the frame step, object freeing and engine end; the other entries supply just
 * a reset.
 */
#include "platform/EngineModules.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/EngineServices.h"
#include "platform/haptics/Haptics.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderQuality.h"
#include "platform/save/DataFolderLock.h"
#include "platform/sdk/Morvane.h"
#include "platform/tween/TweenManager.h"

namespace dh {

// Tweens need objectFreed because their setters may hold raw pointers into the target, as the
// upgrade tree's scroll tween does.
void EngineModules::Install() {
  // In module order, bottom first; a reset runs in this order too.
  EngineServices::Add({
      .name = "tween",
      .reset = [] { TweenManager::Get().KillAll(); },
      .advance = [](float scaledDt,
                    float realDt) { TweenManager::Get().Advance(scaledDt, realDt); },
      .objectFreed = [](SceneObject& object) { TweenManager::Get().OnObjectFreed(object); },
      .engineEnded = [] { TweenManager::Get().KillAll(); },
  });
  EngineServices::Add({
      .name = "audio",
      .reset =
          [] {
            // The recorder is cleared last, so anything recorded during the shutdown or the volume
            // change would go too.
            Audio::Shutdown();
            AudioListener::SetVolume(1.0f);
            Audio::Recorder().Clear();
          },
  });
  EngineServices::Add({.name = "haptics", .reset = [] { Haptics::ClearRecords(); }});
  EngineServices::Add({.name = "save", .reset = [] { DataFolderLock::Release(); }});
  EngineServices::Add({.name = "sdk", .reset = [] { Morvane::Reset(); }});
  EngineServices::Add({.name = "render", .reset = [] {
                         RenderQuality::Reset();
                         ParticleEffect::ResetSeeds();
                       }});
  // Comes last, once the services above have been added.
  EngineServices::MarkInstalled();
}

}  // namespace dh
