#include <gtest/gtest.h>

#include <string>

#include "platform/save/SaveStore.h"
#include "progress/SaveFixture.h"

using dh::SaveSecurity;
using dh::SaveSettings;
using dh::SaveStatus;
using dh::SaveStore;

namespace {

const SaveSettings kFirst{.password = "first-password-17", .security = SaveSecurity::Aes};
const SaveSettings kSecond{.password = "other-password-17", .security = SaveSecurity::Aes};

// One commit and one read of `root`: two operations that each need the key.
void WriteAndRead(const char* root, const SaveSettings& settings, int value) {
  auto w = SaveStore::OpenWriter(root, settings);
  w.WriteInt("n", value);
  ASSERT_TRUE(w.Commit());
  auto r = SaveStore::OpenReader(root, settings);
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(*r.ReadInt("n"), value);
}

}  // namespace

class SaveKeyTest : public SaveFixture {};

// A game derives its save key once; outside a game every operation derives it afresh, and a
// kept key is never used for another password.
TEST_F(SaveKeyTest, AKeptKeyIsDerivedOnceForItsPasswordAndWipedAtTheEnd) {
  WriteAndRead("A", kFirst, 1);
  long long before = SaveStore::KeyDerivations();
  WriteAndRead("A", kFirst, 1);
  EXPECT_EQ(SaveStore::KeyDerivations() - before, 3) << "open writer, commit, open reader";

  before = SaveStore::KeyDerivations();
  {
    SaveStore::KeepKeys keep;
    WriteAndRead("A", kFirst, 2);
    WriteAndRead("A", kFirst, 3);
    EXPECT_EQ(SaveStore::KeyDerivations() - before, 1);
    // Another password gets its own key: what it wrote opens only with it.
    WriteAndRead("B", kSecond, 4);
    EXPECT_EQ(SaveStore::KeyDerivations() - before, 2);
    WriteAndRead("A", kFirst, 5);
    EXPECT_EQ(SaveStore::KeyDerivations() - before, 3) << "one key is kept, the latest";
    EXPECT_EQ(SaveStore::OpenReader("A", kSecond).Status(), SaveStatus::BadCipher);
    EXPECT_EQ(SaveStore::OpenReader("B", kFirst).Status(), SaveStatus::BadCipher);
  }
  before = SaveStore::KeyDerivations();
  WriteAndRead("A", kFirst, 6);
  EXPECT_EQ(SaveStore::KeyDerivations() - before, 3) << "the kept key went with the game";
}
