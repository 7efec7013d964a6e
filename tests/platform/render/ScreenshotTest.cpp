/*
 * Checks that pixels read from OpenGL end up the right way round in a PNG, by flipping, writing
 * and decoding a tiny image, and that a failed write returns false and logs an error.
 */
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Screenshot.h"
#include "support/TempFolder.h"

using dh::Screenshot;

TEST(Screenshot, RowsReadBottomUpAreWrittenTopDown) {
  // Three rows as OpenGL reads them: the bottom row (red) comes first.
  std::vector<std::uint8_t> rgb = {255, 0,   0,   255, 0,   0,     // bottom
                                   0,   255, 0,   0,   255, 0,     // middle
                                   0,   0,   255, 0,   0,   255};  // top
  Screenshot::FlipRows(rgb, 2, 3, 3);
  TempFolder folder("shot");
  const std::filesystem::path file = folder.path / "shot.png";
  ASSERT_TRUE(Screenshot::WritePng(file.string(), 2, 3, rgb));

  int w = 0, h = 0, n = 0;
  // Asking for 3 channels fixes a decoded row at 2 * 3 = 6 bytes, so back[2 * 6] is the red byte
  // of the third row.
  stbi_uc* back = stbi_load(file.c_str(), &w, &h, &n, 3);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 3);
  EXPECT_EQ(back[2], 255) << "the file's first row is the top, blue";
  EXPECT_EQ(back[2 * 6 + 0], 255) << "its last row the bottom, red";
  stbi_image_free(back);
}

TEST(Screenshot, AFileThatCannotBeWrittenFailsWithALogLine) {
  dh::LogCapture log;
  std::vector<std::uint8_t> rgb(4 * 4 * 3, 128);
  EXPECT_FALSE(Screenshot::WritePng("/nonexistent-folder/shot.png", 4, 4, rgb));
  EXPECT_FALSE(Screenshot::WritePng("/tmp/never.png", 4, 4, {}));  // no pixels
  // One error for each refused call: the missing folder and the empty pixel list.
  EXPECT_EQ(log.Count(dh::LogLevel::Error), 2);
}
