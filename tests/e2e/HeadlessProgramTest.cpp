/*
 * Runs both built binaries and compares them, first by the libraries ldd lists, then by the
 * reports of one seeded autoplay game.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/Program.h"
#include "support/TempFolder.h"

using namespace program;

namespace {

std::string Libraries(const char* program) { return Shell("ldd " + Quoted(program)).out; }

}  // namespace

// deadhaul-headless is the game without its window: none of the window's, GL's or sound's
// libraries is even loaded, and the games it plays are deadhaul's to the byte.
TEST(HeadlessProgram, LoadsNoWindowGlOrSoundLibraryAndPlaysTheSameGame) {
  const std::string full = Libraries(DEADHAUL_BINARY);
  const std::string headless = Libraries(DEADHAUL_HEADLESS_BINARY);
  // Guards the absence checks below, which an empty or failed ldd output would pass.
  ASSERT_NE(headless.find("libBulletDynamics"), std::string::npos) << headless;
  // Matched as substrings, so libGL also catches libGLX.
  for (const char* lib : {"libSDL2", "libSDL2_ttf", "libOpenGL", "libGL", "libopenal", "libX11",
                          "libpulse", "libasound", "libfreetype"}) {
    // A misspelt name fails here instead of passing the next check for nothing.
    EXPECT_NE(full.find(lib), std::string::npos) << lib << " in deadhaul: " << full;
    EXPECT_EQ(headless.find(lib), std::string::npos) << lib << " in deadhaul-headless";
  }

  TempFolder d("headless");
  auto play = [&](const char* binary, const std::string& data) {
    // Stderr stays out because the output is compared byte for byte.
    return Game("--headless --autoplay --seed 4 --seconds 40 --sdk none --report -",
                {.dataDir = data, .withStderr = false, .binary = binary});
  };
  // Separate folders keep the second game from starting on the first one's save.
  const Result a = play(DEADHAUL_BINARY, d / "a");
  const Result b = play(DEADHAUL_HEADLESS_BINARY, d / "b");
  ASSERT_EQ(a.code, 0);
  ASSERT_EQ(b.code, 0);
  // Two reports without content would be equal too.
  EXPECT_NE(a.out.find("\"stateHash\""), std::string::npos);
  EXPECT_EQ(a.out, b.out);
}

TEST(HeadlessProgram, RefusesToOpenAWindow) {
  TempFolder d("headless");
  // No --headless here, so a window is asked for.
  const Result r = Game("--frames 1", {.dataDir = d / "x", .binary = DEADHAUL_HEADLESS_BINARY});
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("runs headless only"), std::string::npos) << r.out;
}
