#pragma once
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace dh {

// Layer numbers and the 32-bit masks built from them (one bit per layer), as cameras'
// culling masks and the physics collision matrix use them.
class Layers {
 public:
  static constexpr int kDefault = 0;
  static constexpr int kUI = 5;
  static constexpr int kCount = 32;

  static constexpr std::uint32_t kEverything = 0xFFFFFFFFu;
  static constexpr std::uint32_t kNothing = 0u;

  // The mask of one layer; 0 for a number outside 0..31.
  static constexpr std::uint32_t Bit(int layer) {
    return layer >= 0 && layer < kCount ? (1u << layer) : 0u;
  }
  static constexpr bool Contains(std::uint32_t mask, int layer) { return (mask & Bit(layer)) != 0; }
  static constexpr std::uint32_t Mask(std::initializer_list<int> layers) {
    std::uint32_t m = 0;
    for (int l : layers) m |= Bit(l);
    return m;
  }
  // "Default" is 0 and "UI" is 5; other layers go by number. -1 for an unknown name.
  static constexpr int NameToLayer(std::string_view name) {
    if (name == "Default") return kDefault;
    if (name == "UI") return kUI;
    return -1;
  }
  // The mask of a named layer; 0 for an unknown name.
  static constexpr std::uint32_t MaskOf(std::string_view name) { return Bit(NameToLayer(name)); }
  // "" for a layer without a name.
  static constexpr std::string_view LayerToName(int layer) {
    return layer == kDefault ? "Default" : layer == kUI ? "UI" : "";
  }
};

}  // namespace dh
