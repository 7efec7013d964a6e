#include "platform/core/ProcessState.h"

#include "platform/core/Assert.h"
#include "platform/core/DataDir.h"
#include "platform/core/EngineServices.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"

namespace dh {

void ResetProcessState(std::uint64_t seed) {
  DH_ASSERT(EngineServices::Installed(), "engine",
            "process reset before EngineModules::Install(); only core is reset");
  Time::Reset();
  Input::Reset();
  Random::InitState(seed);
  Screen::Reset();
  // The modules' own values (tweens, sound, haptics, drawing costs, the save lock, the SDK),
  // before the data-dir override goes: the save lock lets go of the folder it was taken in.
  EngineServices::ResetAll();
  DataDir::SetOverride({});
  DataDir::SetAppName({});
  Log::Reset();
}

}  // namespace dh
