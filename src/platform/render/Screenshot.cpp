/*
 * Writes RGB pixels to PNG files through stb_image_write and reverses the order of pixel rows in
 * place.
 */
#include "platform/render/Screenshot.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"

namespace dh {

bool Screenshot::WritePng(const std::string& path, int width, int height,
                          const std::vector<std::uint8_t>& rgb) {
  // The product is taken in size_t so that large pictures do not overflow int. A longer buffer
  // passes, and its extra bytes are ignored.
  if (width <= 0 || height <= 0 || rgb.size() < std::size_t(width) * std::size_t(height) * 3) {
    Log::Error("screenshot", "no picture to write to " + path);
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) {
    Log::Error("screenshot", "cannot write " + path);
    return false;
  }
  return true;
}

void Screenshot::FlipRows(std::vector<std::uint8_t>& pixels, int width, int height, int channels) {
  const std::size_t row = std::size_t(width) * std::size_t(channels);
  if (pixels.size() < row * std::size_t(height)) return;
  // Swaps rows from both ends inwards; of five rows, 0 and 4 change places, then 1 and 3, and row
  // 2 stays.
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(pixels.begin() + std::ptrdiff_t(row * std::size_t(top)),
                     pixels.begin() + std::ptrdiff_t(row * std::size_t(top + 1)),
                     pixels.begin() + std::ptrdiff_t(row * std::size_t(bottom)));
}

}  // namespace dh
