// Core calls the modules above it only through the services they hand it: a service hears
// the process reset, every object about to be freed, the frame's tween step and the end of
// an engine; EngineModules::Install() hands over every module's, and the reset then puts each
// module back as a fresh process has it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/EngineModules.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/DataDir.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineServices.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/haptics/Haptics.h"
#include "platform/render/RenderQuality.h"
#include "platform/save/DataFolderLock.h"
#include "platform/sdk/Morvane.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "support/TempFolder.h"

using namespace dh;

namespace {

// At namespace scope because the service's callbacks are lambdas without captures and can reach
// nothing else.
std::vector<std::string> g_heard;

// A service of the test's own, taken away again at the end of the test.
struct ListeningService {
  ListeningService() {
    g_heard.clear();
    EngineServices::Add({
        .name = "listening",
        .reset = [] { g_heard.push_back("reset"); },
        .advance =
            [](float scaled, float real) {
              g_heard.push_back("advance " + std::to_string(scaled) + " " + std::to_string(real));
            },
        .objectFreed = [](SceneObject& o) { g_heard.push_back("freed " + o.Name()); },
        .engineEnded = [] { g_heard.push_back("ended"); },
    });
  }
  // Removal goes by name, so it also takes away a service that replaced this one under the same
  // name during the test.
  ~ListeningService() { EngineServices::Remove("listening"); }
};

TEST(EngineServices, AServiceHearsTheResetTheFramesTheFreedObjectsAndTheEnd) {
  ResetProcessState();
  ListeningService listening;
  ResetProcessState();
  // Exactly one entry: the reset before the registration wasn't heard, and the reset itself leaves
  // the service registered, as the later calls show.
  EXPECT_EQ(g_heard, std::vector<std::string>{"reset"});

  g_heard.clear();
  {
    // The inner scope ends the engine while the service is still listening, so that its last calls
    // can be checked.
    Engine engine;
    engine.Scenes().Register(0, "s", [](SceneBuild& b) {
      b.AddSlice([](Scene& s) {
        SceneObject& a = s.CreateObject("a");
        s.CreateObject("child", &a);
        s.CreateObject("b");
      });
    });
    engine.Scenes().LoadScene(0);
    Time::timeScale = 0.5f;
    engine.Frame(0.08f);
    // The scaled time comes first, 0.08 * 0.5 = 0.04, then the real time. std::to_string writes
    // six decimals.
    EXPECT_EQ(g_heard, std::vector<std::string>{"advance 0.040000 0.080000"});

    g_heard.clear();
    engine.ActiveScene()->Destroy(*engine.ActiveScene()->Find("a"));
    EXPECT_TRUE(g_heard.empty()) << "an object is freed at the end of the frame, not at once";
    // A frame of no length still calls the services and still frees what was destroyed, the parent
    // before its child.
    engine.Frame(0.0f);
    EXPECT_EQ(g_heard,
              (std::vector<std::string>{"advance 0.000000 0.000000", "freed a", "freed child"}));
    g_heard.clear();
  }
  // Only b is left to free when the engine ends, and it is heard before the end itself, so a
  // service can still drop what it holds for an object.
  EXPECT_EQ(g_heard, (std::vector<std::string>{"freed b", "ended"}));
  ResetProcessState();
}

TEST(EngineServices, AServiceOfTheSameNameTakesThePlaceOfTheFirst) {
  const std::size_t before = EngineServices::Count();
  ListeningService listening;
  // The replacement sets only a reset and leaves the other callbacks at their defaults. It takes
  // over the whole entry and isn't merged with the first.
  EngineServices::Add({.name = "listening", .reset = [] { g_heard.push_back("second"); }});
  EXPECT_EQ(EngineServices::Count(), before + 1);
  EngineServices::ResetAll();
  EXPECT_EQ(g_heard, std::vector<std::string>{"second"});
  EngineModules::Install();
  // This counts on the modules being installed already when `before` was taken; otherwise their
  // entries would raise the count here.
  EXPECT_EQ(EngineServices::Count(), before + 1) << "installing again adds nothing";
  EXPECT_FALSE(EngineServices::Remove("no such service"));
}

TEST(EngineModules, TheResetPutsEveryModuleBackAsAFreshProcessHasIt) {
  ResetProcessState();
  TempFolder data("reset");
  float value = 0.0f;
  for (const char* module : {"tween", "audio", "haptics", "save", "sdk", "render"})
    EXPECT_NE(EngineServices::Find(module), nullptr) << module;

  // Every module away from its fresh state.
  Tweens::To<float>([&] { return value; }, [&](const float& v) { value = v; }, 1.0f, 10.0f);
  AudioListener::SetVolume(0.25f);
  Audio::Recorder().Record(VoiceRequest{});
  Haptics::PlayTransient({});
  DataDir::SetOverride(data.path);
  ASSERT_EQ(DataFolderLock::Acquire(), DataFolderLock::State::Held);
  Morvane::Init(data.path, SdkMode::Ok);
  ASSERT_TRUE(Morvane::Initialized());
  RenderQuality::shadows = false;
  RenderQuality::smoothEdges = false;

  ResetProcessState();
  // No frame ran since the tween was made, so it can't have ended by itself. Its callbacks refer
  // to the local `value` and must not outlive this test.
  EXPECT_EQ(TweenManager::Get().ActiveCount(), 0u);
  EXPECT_EQ(AudioListener::Volume(), 1.0f);
  EXPECT_EQ(Audio::Recorder().Records().size(), 0u);
  EXPECT_TRUE(Haptics::Records().empty());
  EXPECT_FALSE(DataDir::HasOverride());
  // The reset dropped the override, so it is set again to ask about the lock with the same folder
  // in place as when it was acquired.
  DataDir::SetOverride(data.path);
  EXPECT_EQ(DataFolderLock::Current(), DataFolderLock::State::NotAsked) << "the lock was let go";
  EXPECT_FALSE(Morvane::Initialized());
  EXPECT_TRUE(RenderQuality::shadows);
  EXPECT_TRUE(RenderQuality::smoothEdges);
  // Drops the override once more, so that it doesn't outlast the temporary folder it names.
  ResetProcessState();
}

}  // namespace
