/*
 * Checks sound at three levels: AudioSource on a headless engine, judged by what the recorder
 * noted; the synthesiser, judged sample by sample; and the OpenAL backend, judged by rendering its
 * loopback device and measuring loudness. Audio and AudioListener hold state for the whole
 * process, so the fixture puts the listener volume back, and the tests that start windowed audio
 * shut it down and return to headless. Loopback sound moves on only as samples are rendered, which
 * lets a test decide how much time passes between two measurements.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/GameSounds.h"
#include "platform/WindowBackends.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/audio/SoundSynth.h"
#include "platform/audio/internal/OpenALAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenManager.h"

using namespace dh;

namespace {

const AudioClip* Clip(const char* name) { return GameSounds::Bank().Clip(name); }

// A headless scene with one source; the recorder starts empty and the listener at full volume.
class AudioTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    Audio::Init(false);
    AudioListener::SetVolume(1.0f);
    Audio::Recorder().Clear();
    // Only registers the scene. The slice reads def_ when Load builds it, so a test changes def_
    // first and calls Load afterwards.
    engine_.Scenes().Register(0, "audio", [this](SceneBuild& b) {
      b.AddSlice([this](Scene& s) { source_ = &s.CreateObject("AsClick").Add<AudioSource>(def_); });
    });
  }
  void TearDown() override { AudioListener::SetVolume(1.0f); }

  void Load() {
    engine_.Scenes().LoadScene(0);
    // One frame after loading, so that the components have started before a test uses them.
    engine_.Frame(kDt);
  }

  Engine engine_;
  AudioSourceDef def_{.clip = Clip("click")};
  AudioSource* source_ = nullptr;
};

// The own clip and the one-shots are tracked apart: IsPlaying answers for the own clip alone,
// OneShotsPlaying for the rest.
TEST_F(AudioTest, OneShotsOverlapEachOtherAndTheOwnClip) {
  def_.clip = Clip("engine");
  def_.loop = true;
  Load();
  source_->Play();
  source_->PlayOneShot(Clip("shot"));
  source_->PlayOneShot(Clip("shot"));
  source_->PlayOneShot(Clip("explosion"));
  EXPECT_TRUE(source_->IsPlaying());
  EXPECT_EQ(source_->OneShotsPlaying(), 3);

  auto records = Audio::Recorder().Records();
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].clip, "engine");
  EXPECT_FALSE(records[0].oneShot);
  EXPECT_TRUE(records[0].loop);
  for (int i = 1; i < 4; ++i) {
    EXPECT_TRUE(records[i].oneShot);
    EXPECT_FALSE(records[i].loop);
    EXPECT_EQ(records[i].source, "AsClick");
  }

  // The shots (0.18 s) end, the explosion (1.3 s) plays on, the loop never ends.
  engine_.RunSeconds(0.3f, kDt);
  EXPECT_EQ(source_->OneShotsPlaying(), 1);
  // 0.3 + 1.2 = 1.5 s, past the 1.3 s explosion.
  engine_.RunSeconds(1.2f, kDt);
  EXPECT_EQ(source_->OneShotsPlaying(), 0);
  EXPECT_TRUE(source_->IsPlaying());

  // Play restarts only the own clip; one-shots keep going.
  source_->PlayOneShot(Clip("explosion"));
  source_->Play();
  EXPECT_EQ(source_->OneShotsPlaying(), 1);
  // Stop, unlike Play, ends the one-shots as well.
  source_->Stop();
  EXPECT_FALSE(source_->IsPlaying());
  EXPECT_EQ(source_->OneShotsPlaying(), 0);
}

TEST_F(AudioTest, AFullSourceCutsItsOldestOneShot) {
  Load();
  // No frame runs inside the loop, so no shot can end by itself: the three beyond the limit must
  // each have pushed out an older one. The recorder still counts every start.
  for (int i = 0; i < AudioSource::kOneShotVoices + 3; ++i) source_->PlayOneShot(Clip("explosion"));
  EXPECT_EQ(source_->OneShotsPlaying(), AudioSource::kOneShotVoices);
  EXPECT_EQ(Audio::Recorder().TotalPlays(), std::uint64_t(AudioSource::kOneShotVoices + 3));
}

TEST_F(AudioTest, PitchAndVolumeAreRecordedWithTheListenerVolume) {
  Load();
  struct Case {
    // The recorded volume is the source volume, clamped to 1, times the scale; the listener enters
    // only into what is heard. Third case: 0.5 x 0.5 = 0.25 recorded, and x 0.5 = 0.125 heard.
    float volume, scale, pitch, listener;
    float recorded, heard;
  };
  for (auto c :
       {Case{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, Case{0.5f, 1.0f, 0.8f, 1.0f, 0.5f, 0.5f},
        Case{0.5f, 0.5f, 1.2f, 0.5f, 0.25f, 0.125f}, Case{1.0f, 1.0f, 0.9f, 0.0f, 1.0f, 0.0f},
        Case{1.7f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}}) {  // volume clamps to 1
    AudioListener::SetVolume(c.listener);
    source_->SetVolume(c.volume);
    source_->SetPitch(c.pitch);
    source_->PlayOneShot(Clip("coin"), c.scale);
    const AudioPlayRecord* r = Audio::Recorder().Last();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->clip, "coin");
    EXPECT_FLOAT_EQ(r->pitch, c.pitch);
    EXPECT_FLOAT_EQ(r->volume, c.recorded) << c.volume << " x " << c.scale;
    EXPECT_FLOAT_EQ(r->effectiveVolume, c.heard)
        << c.volume << " x " << c.scale << " x " << c.listener;
  }
}

TEST_F(AudioTest, ListenerVolumeZeroSilencesEverySource) {
  Load();
  auto& other =
      engine_.ActiveScene()
          ->CreateObject("MusicAudioSource")
          .Add<AudioSource>(AudioSourceDef{
              .clip = Clip("music"), .volume = 0.6f, .playOnEnable = true, .music = true});
  AudioListener::SetVolume(0.0f);
  source_->Play();
  source_->PlayOneShot(Clip("refuse"));
  other.PlayOneShot(Clip("click"));
  auto records = Audio::Recorder().Records();
  ASSERT_EQ(records.size(), 4u);  // the music started at full listener volume
  // The record keeps the volume as it was when the play started, so muting the listener later does
  // not change it.
  EXPECT_FLOAT_EQ(records[0].effectiveVolume, 0.6f);
  EXPECT_TRUE(records[0].music);
  for (std::size_t i = 1; i < records.size(); ++i)
    EXPECT_EQ(records[i].effectiveVolume, 0.0f) << records[i].clip;
}

TEST_F(AudioTest, SwitchedOffSourcesPlayNothingAndStopWhatTheyPlay) {
  def_.clip = Clip("music");
  def_.playOnEnable = true;
  Load();
  EXPECT_TRUE(source_->IsPlaying());  // started on enable, looping because the clip is a loop
  EXPECT_EQ(Audio::Recorder().Count("music"), 1);

  source_->PlayOneShot(Clip("explosion"));
  source_->SetEnabled(false);
  EXPECT_FALSE(source_->IsPlaying());
  EXPECT_EQ(source_->OneShotsPlaying(), 0);
  source_->Play();
  source_->PlayOneShot(Clip("shot"));
  // Still two, the music and the explosion: plays asked of a disabled source are dropped, not
  // saved for later.
  EXPECT_EQ(Audio::Recorder().TotalPlays(), 2u);

  source_->SetEnabled(true);  // the music setting turned back on
  EXPECT_TRUE(source_->IsPlaying());
  // Switching on counts as a new start because of playOnEnable, so the music is recorded a second
  // time.
  EXPECT_EQ(Audio::Recorder().Count("music"), 2);
  source_->GetObject().SetActive(false);
  EXPECT_FALSE(source_->IsPlaying());
}

TEST(AudioRecorder, KeepsTheLatestPlaysAndCountsThemAll) {
  RecordingAudioBackend recorder;
  const AudioClip* shot = Clip("shot");
  // 904 plays more than the recorder keeps, so the oldest 904 must fall out and the first one kept
  // is "src904".
  const std::size_t n = RecordingAudioBackend::kCapacity + 904;
  // Sized in advance so that the vector never reallocates and the strings handed to Start stay
  // where they are.
  std::vector<std::string> names(n);
  for (std::size_t i = 0; i < n; ++i) {
    names[i] = "src" + std::to_string(i);
    recorder.Start({.clip = shot, .source = names[i], .gain = 1.0f});
  }
  EXPECT_EQ(recorder.TotalPlays(), n);
  auto records = recorder.Records();
  ASSERT_EQ(records.size(), RecordingAudioBackend::kCapacity);
  EXPECT_EQ(records.front().source, names[n - RecordingAudioBackend::kCapacity]);
  EXPECT_EQ(records.back().source, names[n - 1]);
  EXPECT_EQ(recorder.Last()->source, names[n - 1]);
}

// --- the synthesiser and the bank ---

TEST(SoundSynthTest, ToneHasItsFrequencyAndEnvelopeEndsInSilence) {
  // 441 Hz over 0.1 s at 44100 Hz: 44.1 cycles; count rising zero crossings.
  AudioClip c = SoundSynth(44100, 0.2f)
                    .Add({.wave = Waveform::Sine,
                          .durationSec = 0.1f,
                          .startHz = 441,
                          .endHz = 441,
                          .gain = 1.0f,
                          .releaseSec = 0.01f})
                    .Build("tone", false, 0.5f);
  // 0.2 s at 44100 Hz is 8820 samples. The tone fills the first 4410, and the rest must be
  // silence.
  ASSERT_EQ(c.Samples().size(), 8820u);
  int crossings = 0, peak = 0;
  for (std::size_t i = 1; i < 4410; ++i) {
    // Adds 1 when the signal goes from below zero to zero or above, which happens once per cycle.
    crossings += c.Samples()[i - 1] < 0 && c.Samples()[i] >= 0;
    peak = std::max(peak, std::abs(int(c.Samples()[i])));
  }
  EXPECT_NEAR(crossings, 44, 1);
  // Half of the 16-bit full scale: 0.5 x 32768 = 16384.
  EXPECT_NEAR(peak, 16384, 200);  // scaled to the requested peak
  // An ASSERT, so a tone that runs on is reported once and not for thousands of samples.
  for (std::size_t i = 4410; i < 8820; ++i) ASSERT_EQ(c.Samples()[i], 0) << i;
}

// --- OpenAL Soft ---

TEST(OpenALBackend, OpensWithoutSoundHardwareThroughTheFallback) {
  // Set up before the backend, because the fallback warning comes while the backend is being
  // constructed.
  LogCapture log;
  OpenALAudioBackend al;
  ASSERT_TRUE(al.Ok()) << "neither a sound device nor the loopback device opened";
  if (al.UsingLoopback()) {
    // Machines without a sound card: one warning line, and the game still gets voices.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("loopback"));
  }
  // A looping clip, so IsPlaying cannot turn false just because the sound ran out.
  VoiceHandle v = al.Start({.clip = Clip("engine"), .source = "EngineAS", .loop = true});
  EXPECT_NE(v, 0u);
  EXPECT_TRUE(al.IsPlaying(v));
  al.Stop(v);
  EXPECT_FALSE(al.IsPlaying(v));
}

float Peak(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

float Rms(const std::vector<float>& samples) {
  // Summed in double so that thousands of small squares don't lose precision. An empty buffer
  // gives 0 and avoids a division by zero.
  double sum = 0.0;
  for (float s : samples) sum += double(s) * s;
  return samples.empty() ? 0.0f : float(std::sqrt(sum / double(samples.size())));
}

// Renders a quarter second and measures its second half (gain changes ramp in over the first
// milliseconds after they are made).
float Settled(OpenALAudioBackend& al, float (*measure)(const std::vector<float>&)) {
  std::vector<float> out;
  // 11025 frames at 44100 Hz are a quarter second. Rendering moves the playing voices on by that
  // much, so two calls never measure the same stretch of sound.
  EXPECT_TRUE(al.RenderLoopback(11025, out));
  return measure(std::vector<float>(out.begin() + long(out.size() / 2), out.end()));
}
float SettledPeak(OpenALAudioBackend& al) { return Settled(al, Peak); }
float SettledRms(OpenALAudioBackend& al) { return Settled(al, Rms); }

TEST(OpenALBackend, LoopbackRendersWhatPlaysAtItsVolume) {
  // The test pulls the samples itself, so the mix moves only when it renders.
  OpenALAudioBackend al(OpenALAudioDef{.forceLoopback = true, .pumpLoopback = false});
  ASSERT_TRUE(al.Ok());
  ASSERT_TRUE(al.UsingLoopback());
  EXPECT_EQ(SettledPeak(al), 0.0f);

  VoiceHandle v = al.Start({.clip = Clip("engine"), .gain = 1.0f, .loop = true});
  EXPECT_GT(SettledPeak(al), 0.05f);
  const float full = SettledRms(al);
  al.SetGain(v, 0.25f);
  // A pass whose result is thrown away: it lets the gain change ramp out completely before the
  // next one is measured. The silence checks below do the same.
  SettledRms(al);
  // A ratio of two loudness values, so the check does not depend on how loud the clip itself is.
  EXPECT_NEAR(SettledRms(al) / full, 0.25f, 0.03f);

  al.SetListenerVolume(0.0f);
  SettledPeak(al);
  EXPECT_EQ(SettledPeak(al), 0.0f);
  al.SetListenerVolume(1.0f);
  al.Stop(v);
  SettledPeak(al);
  EXPECT_EQ(SettledPeak(al), 0.0f);
}

TEST(OpenALBackend, OneShotsEndAndAFullPoolCutsTheOldestOneShot) {
  OpenALAudioBackend al(OpenALAudioDef{.voices = 4, .forceLoopback = true, .pumpLoopback = false});
  ASSERT_TRUE(al.Ok());
  // The loop takes one of the four voices and three shots fill the others. The fourth shot finds
  // the pool full and cuts the oldest one-shot, not the loop, though the loop started earlier.
  VoiceHandle loop = al.Start({.clip = Clip("engine"), .loop = true});
  std::vector<VoiceHandle> shots;
  for (int i = 0; i < 4; ++i)
    shots.push_back(al.Start({.clip = Clip("explosion"), .oneShot = true}));
  EXPECT_TRUE(al.IsPlaying(loop));
  EXPECT_FALSE(al.IsPlaying(shots[0]));  // cut to make room
  for (int i = 1; i < 4; ++i) EXPECT_TRUE(al.IsPlaying(shots[i]));

  std::vector<float> out;
  al.RenderLoopback(44100 * 3 / 2, out);  // 1.5 s: the 1.3 s explosions are over
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(al.IsPlaying(shots[i]));
  EXPECT_TRUE(al.IsPlaying(loop));
}

TEST(OpenALBackend, WindowedAudioPlaysAndStillRecords) {
  // The window backends are set up before Init(true), which is expected to leave an OpenAL backend
  // in place.
  UseWindowBackends();
  Audio::Init(true);
  Audio::Recorder().Clear();
  ASSERT_NE(Audio::OpenAL(), nullptr);
  {
    // The inner scope destroys the engine and its sources before Audio::Shutdown takes the backend
    // away.
    Engine engine;
    AudioSource* src = nullptr;
    engine.Scenes().Register(0, "w", [&](SceneBuild& b) {
      b.AddSlice([&](Scene& s) { src = &s.CreateObject("ShootAudio").Add<AudioSource>(); });
    });
    engine.Scenes().LoadScene(0);
    engine.Frame(1.0f / 60.0f);
    src->SetPitch(1.1f);
    src->PlayOneShot(Clip("shot"), 0.5f);
    EXPECT_EQ(src->OneShotsPlaying(), 1);
    const AudioPlayRecord* r = Audio::Recorder().Last();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->clip, "shot");
    EXPECT_EQ(r->source, "ShootAudio");
    EXPECT_FLOAT_EQ(r->pitch, 1.1f);
    EXPECT_FLOAT_EQ(r->volume, 0.5f);
    // On the loopback device the game's real time drives the mix, so the 0.18 s shot ends.
    if (Audio::OpenAL()->UsingLoopback()) {
      // 30 frames are half a second, well over the length of the shot.
      engine.RunFrames(30, 1.0f / 60.0f);
      EXPECT_EQ(src->OneShotsPlaying(), 0);
    }
  }
  Audio::Shutdown();
  // Later tests expect headless audio, so it is set up again here.
  Audio::Init(false);
}

TEST(OpenALBackend, VolumeTweenFadesWhatTheSourceAlreadyPlays) {
  UseWindowBackends();
  Audio::Init(true);
  OpenALAudioBackend* al = Audio::OpenAL();
  if (!al || !al->UsingLoopback()) {
    // GTEST_SKIP returns from the test, so headless audio has to be restored before it.
    Audio::Init(false);
    GTEST_SKIP() << "needs the loopback device to listen";
  }
  {
    Engine engine;
    AudioSource* src = nullptr;
    engine.Scenes().Register(0, "w", [&](SceneBuild& b) {
      b.AddSlice([&](Scene& s) { src = &s.CreateObject("WinAS").Add<AudioSource>(); });
    });
    engine.Scenes().LoadScene(0);
    engine.Frame(1.0f / 60.0f);
    // As the win banner does: a clip played once while the volume tweens from 1 to 0.
    src->PlayOneShot(Clip("engine"));
    // Measured before the tween exists, so this is the loudness at volume 1.
    const float full = SettledRms(*al);
    TweenManager::Get()
        .To<float>([src] { return src->Volume(); }, [src](float v) { src->SetVolume(v); }, 0.0f,
                   1.0f)
        .SetEase(Ease::Linear);
    // 30 frames are 0.5 s of a 1 s linear tween, so the volume stands at 0.5.
    engine.RunFrames(30, 1.0f / 60.0f);
    EXPECT_NEAR(src->Volume(), 0.5f, 0.02f);
    SettledRms(*al);
    // Rendering moves the mix but not the engine, so the tween stays at 0.5 through both passes.
    // The clip was started before the fade, so the new volume must reach a voice that is already
    // playing.
    EXPECT_NEAR(SettledRms(*al) / full, 0.5f, 0.05f);
  }
  Audio::Shutdown();
  Audio::Init(false);
}

}  // namespace
