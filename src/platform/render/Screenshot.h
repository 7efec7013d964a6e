#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace dh {

// Pictures of the game's screen as PNG files. Writing one takes tens of milliseconds:
// never from the frame loop, only for a final picture.
class Screenshot {
 public:
  // Writes 8-bit RGB rows, top row first. False (logged) when the file cannot be written.
  static bool WritePng(const std::string& path, int width, int height,
                       const std::vector<std::uint8_t>& rgb);
  // Turns rows read bottom-up (as OpenGL reads them) into top-down rows, in place.
  static void FlipRows(std::vector<std::uint8_t>& pixels, int width, int height, int channels);
};

}  // namespace dh
