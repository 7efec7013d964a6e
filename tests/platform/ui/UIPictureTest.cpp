/*
 * Checks that a picture name stays tied to one id and one definition: registering it, looking it
 * up and registering it again all lead to the same entry.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/ui/PictureLibrary.h"

using namespace dh;

TEST(UIPicture, NamesKeepTheirIdsAndNeverShareOne) {
  PictureId coin =
      PictureLibrary::Register("test.coin", {.shape = PictureShape::Circle, .glyph = "$"});
  PictureId gas = PictureLibrary::Register("test.gas", {.shape = PictureShape::RoundedRect});
  EXPECT_NE(coin, kNoPicture);
  EXPECT_NE(coin, gas);
  const PictureDef* coinDef = PictureLibrary::Get(coin);
  ASSERT_NE(coinDef, nullptr);

  std::set<PictureId> ids{coin, gas};
  // These 200 names with coin and gas give 202 distinct ids. They are registered while coinDef is
  // held, so a table that moved its entries as it grew would fail the pointer check below.
  for (int i = 0; i < 200; ++i)
    ids.insert(PictureLibrary::Register("test.icon" + std::to_string(i), {}));
  EXPECT_EQ(ids.size(), 202u);

  // Registering a name again keeps its id and changes its look; earlier pointers stay valid.
  EXPECT_EQ(PictureLibrary::Register("test.coin", {.shape = PictureShape::Star}), coin);
  EXPECT_EQ(PictureLibrary::Get(coin), coinDef);
  EXPECT_EQ(coinDef->shape, PictureShape::Star);
  EXPECT_EQ(PictureLibrary::Find("test.gas"), gas);
  EXPECT_EQ(PictureLibrary::NameOf(gas), "test.gas");
  EXPECT_EQ(PictureLibrary::Find("test.none"), kNoPicture);
  EXPECT_EQ(PictureLibrary::Get(kNoPicture), nullptr);
}
