/*
 * Calls the reset of each subsystem in turn, from the clocks to the SDK, on the calling thread.
 */
#include "platform/core/ProcessState.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/DataDir.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/haptics/Haptics.h"
#include "platform/render/RenderQuality.h"
#include "platform/save/DataFolderLock.h"
#include "platform/sdk/Morvane.h"
#include "platform/tween/TweenManager.h"

namespace dh {

void ResetProcessState(std::uint64_t seed) {
  Time::Reset();
  Input::Reset();
  // InitState folds the 64-bit seed to 32 bits by XORing its halves, so different seeds can give
  // one sequence: 0 and 0x100000001 both fold to 0.
  Random::InitState(seed);
  TweenManager::Get().KillAll();
  Haptics::ClearRecords();
  Audio::Shutdown();
  AudioListener::SetVolume(1.0f);
  Audio::Recorder().Clear();
  Screen::Reset();
  RenderQuality::Reset();
  DataFolderLock::Release();
  DataDir::SetOverride({});
  DataDir::SetAppName({});
  // Anything the calls above log still goes by the old level and quiet flag.
  Log::Reset();
  Morvane::Reset();
}

}  // namespace dh
