/*
 * Installs the engine modules and holds system libraries loaded before GoogleTest runs the tests.
 */
#include <gtest/gtest.h>

#include "platform/EngineModules.h"
#include "platform/core/LeakCheck.h"

int main(int argc, char** argv) {
  dh::EngineModules::Install();
  dh::KeepSystemLibrariesLoaded();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
