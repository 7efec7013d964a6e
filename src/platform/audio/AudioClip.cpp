/*
 * Takes over a clip's name and samples and stamps it with the next id; 0 stays with default-made
 * clips.
 */
#include "platform/audio/AudioClip.h"

#include <atomic>
#include <utility>

namespace dh {
namespace {
std::atomic<std::uint64_t> g_nextClipId{1};
}

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int sampleRate, bool loop)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      sampleRate_(sampleRate),
      loop_(loop),
      id_(g_nextClipId.fetch_add(1)) {}

}  // namespace dh
