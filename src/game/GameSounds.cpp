/*
 * Describes the game's sounds as functions that add voices to a SoundSynth, and gathers them in
 * one recipe table that Bank and Recipes hand out. Note, Strike and Drone supply the envelopes for
 * held, struck and looping voices, and At moves a voice to a later start. Voice timings and the
 * clip lengths in the table belong together, so a change to one means checking the other.
 */
#include "game/GameSounds.h"

namespace {

using dh::ClipRecipe;
using dh::SoundSynth;
using dh::SynthVoiceDef;
using dh::Waveform;

constexpr int kEffectRate = 22050;
constexpr int kMusicRate = 44100;

// A held tone with a quick attack and a short release, for notes and beeps.
SynthVoiceDef Note(Waveform wave, float startSec, float durationSec, float hz, float gain) {
  // Decay and release scale with the length, so short and long notes keep one shape: 0.3 s gives a
  // 0.09 s decay and a 0.12 s release.
  return {.wave = wave,
          .startSec = startSec,
          .durationSec = durationSec,
          .startHz = hz,
          .endHz = hz,
          .gain = gain,
          .attackSec = 0.004f,
          .decaySec = durationSec * 0.3f,
          .sustain = 0.7f,
          .releaseSec = durationSec * 0.4f};
}

// A struck sound: instant attack, then it dies away over its whole length.
SynthVoiceDef Strike(Waveform wave, float durationSec, float fromHz, float toHz, float gain,
                     float smoothing = 1.0f) {
  // Decay and release take half the length each, which leaves no steady part between them.
  return {.wave = wave,
          .durationSec = durationSec,
          .startHz = fromHz,
          .endHz = toHz,
          .gain = gain,
          .attackSec = 0.001f,
          .decaySec = durationSec * 0.5f,
          .sustain = 0.25f,
          .releaseSec = durationSec * 0.5f,
          .smoothing = smoothing};
}

// A voice that runs unchanged for the whole clip, so a loop made of them joins cleanly.
SynthVoiceDef Drone(Waveform wave, float lengthSec, float hz, float gain, float smoothing = 1.0f) {
  // An attack or release here would dip the level at the loop point and be heard as a pulse on
  // every round.
  return {.wave = wave,
          .durationSec = lengthSec,
          .startHz = hz,
          .endHz = hz,
          .gain = gain,
          .attackSec = 0.0f,
          .decaySec = 0.0f,
          .sustain = 1.0f,
          .releaseSec = 0.0f,
          .smoothing = smoothing};
}

SynthVoiceDef At(SynthVoiceDef v, float startSec) {
  v.startSec = startSec;
  return v;
}

void Shot(SoundSynth& s) {
  s.Add(Strike(Waveform::Noise, 0.16f, 9000, 3000, 0.9f, 0.45f))
      .Add(Strike(Waveform::Square, 0.08f, 900, 140, 0.35f));
}

void ShotHeavy(SoundSynth& s) {
  s.Add(Strike(Waveform::Noise, 0.38f, 5000, 900, 0.9f, 0.25f))
      .Add(Strike(Waveform::Sine, 0.3f, 160, 45, 0.8f));
}

void Hit(SoundSynth& s) {
  s.Add(Strike(Waveform::Noise, 0.1f, 6000, 2000, 0.6f, 0.5f))
      .Add(Strike(Waveform::Sine, 0.12f, 320, 110, 0.9f));
}

void MetalHit(SoundSynth& s) {
  // The sines at 1250 and 1780 Hz stand in no simple ratio (about 1.42) and hardly fall, which
  // gives a metallic ring rather than a musical note.
  s.Add(Strike(Waveform::Noise, 0.08f, 8000, 8000, 0.5f, 0.6f))
      .Add(Strike(Waveform::Sine, 0.35f, 1250, 1210, 0.4f))
      .Add(Strike(Waveform::Sine, 0.3f, 1780, 1740, 0.3f))
      .Add(Strike(Waveform::Square, 0.12f, 220, 170, 0.2f));
}

void Explosion(SoundSynth& s) {
  // Spelled out because Strike would fix the release at half the length, 0.65 s here, while this
  // tail takes 0.9 s.
  s.Add({.wave = Waveform::Noise,
         .durationSec = 1.3f,
         .startHz = 3000,
         .endHz = 400,
         .gain = 1.0f,
         .attackSec = 0.005f,
         .decaySec = 0.35f,
         .sustain = 0.35f,
         .releaseSec = 0.9f,
         .smoothing = 0.12f})
      .Add(Strike(Waveform::Sine, 0.9f, 90, 28, 0.9f));
}

void Click(SoundSynth& s) {
  s.Add(Strike(Waveform::Sine, 0.04f, 1900, 1200, 0.8f))
      .Add(Strike(Waveform::Noise, 0.01f, 11000, 11000, 0.2f));
}

void Hover(SoundSynth& s) { s.Add(Strike(Waveform::Triangle, 0.03f, 2400, 2100, 0.5f)); }

void Coin(SoundSynth& s) {
  // The second note enters 0.01 s before the first ends, so there is no gap, and it is over at
  // 0.38 s, inside the 0.4 s clip.
  s.Add(Note(Waveform::Square, 0.0f, 0.09f, 987.77f, 0.3f))      // B5
      .Add(Note(Waveform::Square, 0.08f, 0.3f, 1318.5f, 0.3f));  // E6
}

void Purchase(SoundSynth& s) {
  s.Add(Note(Waveform::Square, 0.0f, 0.1f, 1046.5f, 0.25f))       // C6
      .Add(Note(Waveform::Square, 0.09f, 0.12f, 1318.5f, 0.25f))  // E6
      .Add(Note(Waveform::Triangle, 0.18f, 0.4f, 1568.0f, 0.4f))  // G6
      .Add(At(Strike(Waveform::Noise, 0.35f, 12000, 9000, 0.15f, 0.8f), 0.18f));
}

void Refuse(SoundSynth& s) {
  // A silence of 0.03 s parts the two notes, and the second ends at 0.32 s, exactly the clip's
  // length.
  s.Add(Note(Waveform::Square, 0.0f, 0.13f, 185, 0.4f))
      .Add(Note(Waveform::Square, 0.16f, 0.16f, 147, 0.4f));
}

void Bucket(SoundSynth& s) { s.Add(Strike(Waveform::Triangle, 0.1f, 660, 990, 0.8f)); }

void Drop(SoundSynth& s) { s.Add(Strike(Waveform::Sine, 0.08f, 520, 300, 0.8f)); }

void Gate(SoundSynth& s) { s.Add(Strike(Waveform::Triangle, 0.07f, 1200, 1500, 0.7f)); }

void GasCan(SoundSynth& s) {
  // Each gulp starts 0.2 s after the one before and sits higher: 180 to 420 Hz, then 220 to 480,
  // then 260 to 540. The noise added below runs under all three.
  for (int i = 0; i < 3; ++i)
    s.Add(
        At(Strike(Waveform::Sine, 0.16f, 180.0f + 40.0f * i, 420.0f + 60.0f * i, 0.7f), 0.2f * i));
  s.Add({.wave = Waveform::Noise,
         .durationSec = 0.75f,
         .startHz = 2500,
         .endHz = 2500,
         .gain = 0.12f,
         .attackSec = 0.05f,
         .decaySec = 0.1f,
         .sustain = 0.8f,
         .releaseSec = 0.2f,
         .smoothing = 0.2f});
}

void Win(SoundSynth& s) {
  const float notes[] = {523.25f, 659.26f, 783.99f, 1046.5f};  // C5 E5 G5 C6
  for (int i = 0; i < 4; ++i) {
    // The short notes overlap the next by 0.05 s; the last starts at 0.45 s and ends at 1.45 s,
    // within the 1.6 s clip.
    const float length = i == 3 ? 1.0f : 0.2f;
    s.Add(Note(Waveform::Triangle, 0.15f * i, length, notes[i], 0.5f));
    s.Add(Note(Waveform::Square, 0.15f * i, length, notes[i] * 0.5f, 0.12f));
  }
}

void Defeat(SoundSynth& s) {
  const float notes[] = {392.0f, 311.13f, 261.63f};  // G4 Eb4 C4
  for (int i = 0; i < 3; ++i) {
    const float length = i == 2 ? 1.0f : 0.3f;
    SynthVoiceDef v = Note(Waveform::Saw, 0.28f * i, length, notes[i], 0.35f);
    v.smoothing = 0.2f;
    v.vibratoHz = 5.0f;
    // The final, long note alone wavers; a depth of 0 keeps the others steady.
    v.vibratoDepth = i == 2 ? 0.01f : 0.0f;
    s.Add(v);
  }
}

// One second; every frequency (and the wobble) completes whole cycles, so it loops without a
// seam.
void Engine(SoundSynth& s) {
  // Length and frequencies are tied together: at 0.5 s the 55 Hz hum would make 27.5 cycles and
  // jump at the seam.
  const float length = 1.0f;
  SynthVoiceDef hum = Drone(Waveform::Saw, length, 55, 0.35f, 0.3f);
  hum.vibratoHz = 4.0f;
  hum.vibratoDepth = 0.02f;
  s.Add(hum)
      .Add(Drone(Waveform::Square, length, 110, 0.1f, 0.2f))
      .Add(Drone(Waveform::Noise, length, 700, 0.15f, 0.1f));
}

void Metal(SoundSynth& s) {
  const float length = 1.0f;
  s.Add(Drone(Waveform::Noise, length, 3000, 0.08f, 0.3f));
  // Uneven gaps keep the rattle from sounding like a beat. The last one starts at 0.9 s and lasts
  // 0.05 s, so it is over before the loop restarts.
  const float rattles[] = {0.05f, 0.21f, 0.33f, 0.52f, 0.61f, 0.78f, 0.9f};
  for (float at : rattles) s.Add(At(Strike(Waveform::Noise, 0.05f, 6000, 4000, 0.35f, 0.5f), at));
}

// Four seconds at 120 beats a minute: A minor, F, C, G, one chord a second. Every note ends
// inside the loop, so it repeats without a click.
void Music(SoundSynth& s) {
  const float roots[] = {110.0f, 87.31f, 130.81f, 98.0f};  // A2 F2 C3 G2
  const float chords[4][3] = {{440.0f, 523.25f, 659.26f},
                              {349.23f, 440.0f, 523.25f},
                              {523.25f, 659.26f, 783.99f},
                              {392.0f, 493.88f, 587.33f}};
  for (int bar = 0; bar < 4; ++bar) {
    const float t0 = float(bar);
    for (int beat = 0; beat < 2; ++beat) {
      s.Add(Note(Waveform::Triangle, t0 + 0.5f * beat, 0.45f, roots[bar], 0.55f));
      s.Add(At(Strike(Waveform::Sine, 0.15f, 150, 45, 0.7f), t0 + 0.5f * beat));  // kick
      s.Add(
          At(Strike(Waveform::Noise, 0.04f, 9000, 9000, 0.12f), t0 + 0.5f * beat + 0.25f));  // hat
    }
    // Four steps over three chord notes come back to the first: the opening bar plays 440, 523.25,
    // 659.26 and 440 Hz. The very last note runs from 3.75 s to 3.97 s, just inside the 4 s loop.
    for (int step = 0; step < 4; ++step)
      s.Add(Note(Waveform::Square, t0 + 0.25f * step, 0.22f, chords[bar][step % 3], 0.1f));
  }
}

// name, rate, length, noise seed, loop, peak, voices
constexpr ClipRecipe kRecipes[] = {
    {"shot", kEffectRate, 0.18f, 11, false, 0.85f, Shot},
    {"shot_heavy", kEffectRate, 0.4f, 12, false, 0.9f, ShotHeavy},
    {"hit", kEffectRate, 0.12f, 13, false, 0.8f, Hit},
    {"metal_hit", kEffectRate, 0.35f, 14, false, 0.8f, MetalHit},
    {"explosion", kEffectRate, 1.3f, 15, false, 0.95f, Explosion},
    {"click", kEffectRate, 0.045f, 16, false, 0.7f, Click},
    {"hover", kEffectRate, 0.03f, 17, false, 0.4f, Hover},
    {"coin", kEffectRate, 0.4f, 18, false, 0.7f, Coin},
    {"purchase", kEffectRate, 0.6f, 19, false, 0.75f, Purchase},
    {"refuse", kEffectRate, 0.32f, 20, false, 0.7f, Refuse},
    {"bucket", kEffectRate, 0.1f, 21, false, 0.7f, Bucket},
    {"drop", kEffectRate, 0.08f, 22, false, 0.7f, Drop},
    {"gate", kEffectRate, 0.07f, 23, false, 0.6f, Gate},
    {"gascan", kEffectRate, 0.75f, 24, false, 0.7f, GasCan},
    {"win", kEffectRate, 1.6f, 25, false, 0.8f, Win},
    {"defeat", kEffectRate, 1.6f, 26, false, 0.8f, Defeat},
    {"engine", kEffectRate, 1.0f, 27, true, 0.6f, Engine},
    {"metal", kEffectRate, 1.0f, 28, true, 0.5f, Metal},
    {"music", kMusicRate, 4.0f, 29, true, 0.6f, Music},
};

}  // namespace

const dh::SoundBank& GameSounds::Bank() {
  // Built from the table on the first call and shared by later ones, so callers hold a reference
  // to the same bank.
  static const dh::SoundBank bank(kRecipes);
  return bank;
}

// The table has static storage, so the span stays valid after the call.
std::span<const dh::ClipRecipe> GameSounds::Recipes() { return kRecipes; }
