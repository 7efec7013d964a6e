#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace dh {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };

// One note of a synthesised clip: an oscillator (or noise) with an exponential pitch sweep
// and an attack-decay-sustain-release envelope that ends at startSec + durationSec.
struct SynthVoiceDef {
  Waveform wave = Waveform::Sine;
  float startSec = 0.0f;
  float durationSec = 0.1f;
  float startHz = 440.0f;  // for noise: the rate at which a new random value is drawn
  float endHz = 440.0f;
  float gain = 0.5f;
  float attackSec = 0.002f;
  float decaySec = 0.05f;
  float sustain = 0.6f;  // level after the decay, 0 to 1
  float releaseSec = 0.05f;
  float vibratoHz = 0.0f;
  float vibratoDepth = 0.0f;  // fraction of the frequency
  float smoothing = 1.0f;     // one-pole low-pass factor per sample; 1 passes everything
};

// A tiny additive synthesiser: voices are mixed into a float buffer, which is then scaled to
// a peak and converted to 16-bit PCM. Noise comes from its own seeded generator, so a clip is
// the same in every run and making sounds never disturbs the game's Random.
class SoundSynth {
 public:
  SoundSynth(int sampleRate, float lengthSec, std::uint32_t seed = 1);

  SoundSynth& Add(const SynthVoiceDef& voice);
  // A loop of whole oscillator cycles only joins cleanly when every frequency fits the
  // length a whole number of times; the bank chooses its loop notes that way.
  AudioClip Build(std::string name, bool loop, float peak = 0.8f) const;

  int SampleRate() const { return sampleRate_; }

 private:
  float NextNoise();

  int sampleRate_;
  std::vector<float> mix_;
  std::uint32_t noise_;
};

}  // namespace dh
