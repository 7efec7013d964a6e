/*
 * Checks the decor half of the run content from two sides: the shipped files must load with decor
 * for their maps, and a small document built in memory, broken in one place at a time, must be
 * refused. That document is read together with the shipped run content, so its map names and
 * segment numbers are judged against real maps. A refusal counts when the error carries the file
 * name and the exact path of the faulty field.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "scenes/ContentError.h"
#include "scenes/DecorContent.h"
#include "scenes/DecorContentLoader.h"
#include "scenes/RunContentLoader.h"

using Json = nlohmann::ordered_json;

namespace {

// A small decor file for the shipped maps: one of each kind on Farmland.
Json SmallDecor() {
  const Json part = {{"shape", "box"}, {"size", {1, 1, 1}}, {"color", {1, 1, 1}}};
  return {{"maps",
           {{{"map", "Farmland"},
             {"turning",
              {{{"segment", 1},
                {"position", {1, 0, 9}},
                {"rotationDirection", {0, 0, 90}},
                {"parts", {part}}}}},
             {"lamps",
              {{{"segment", 2},
                {"position", {2, 0, -6}},
                {"parts", {part}},
                {"light", {{"position", {0, 4, 0}}, {"color", {1, 0.8, 0.5}}, {"range", 8}}}}}},
             {"circles",
              {{{"segment", 3},
                {"center", {15, 0, -12}},
                {"radius", 2.5},
                {"spacing", 1.2},
                {"points", 20},
                {"groups", {{{"count", 20}, {"parts", {part}}}}}}}}}}}};
}

}  // namespace

TEST(DecorContent, ShippedDecorDecoratesEveryMap) {
  RunContent c = RunContentLoader::Load(RunContentLoader::DefaultDirectory());
  ASSERT_TRUE(c.decor);
  EXPECT_EQ(c.decor->maps.size(), c.maps.size());
  for (const DecorContent::MapDecor& m : c.decor->maps) {
    // m.map is an index into c.maps, which is how a failure message gets the map's name.
    EXPECT_FALSE(m.turning.empty()) << c.maps[m.map].name;
    EXPECT_FALSE(m.circles.empty()) << c.maps[m.map].name;
    // The renderer lights a scene with four point lights at most.
    EXPECT_LE(m.lamps.size(), 4u) << c.maps[m.map].name;
  }
  EXPECT_TRUE(c.decor->lowFuelPulse.on);
}

TEST(DecorContent, BrokenDecorNamesTheField) {
  RunContent c = RunContentLoader::Load(RunContentLoader::DefaultDirectory());
  struct Case {
    const char* what;
    std::function<void(Json&)> edit;
    const char* field;
  };
  const Case cases[] = {
      {"unknown map", [](Json& j) { j["maps"][0]["map"] = "Moon"; }, "maps[0].map"},
      {"segment beyond the ring", [](Json& j) { j["maps"][0]["turning"][0]["segment"] = 6; },
       "maps[0].turning[0].segment"},
      {"two ways of turning",
       [](Json& j) {
         // rotationDirection is still there, so the piece now has both. The error lands on
         // rotationDirection, the same field as when neither is given.
         j["maps"][0]["turning"][0]["srot"] = {{"y", 40}};
       },
       "maps[0].turning[0].rotationDirection"},
      {"no way of turning", [](Json& j) { j["maps"][0]["turning"][0].erase("rotationDirection"); },
       "maps[0].turning[0].rotationDirection"},
      {"per-axis turn without an axis",
       [](Json& j) {
         j["maps"][0]["turning"][0].erase("rotationDirection");
         // An empty srot still counts as the chosen way of turning, so the error moves from
         // rotationDirection to srot.
         j["maps"][0]["turning"][0]["srot"] = Json::object();
       },
       "maps[0].turning[0].srot"},
      {"group larger than the points",
       [](Json& j) { j["maps"][0]["circles"][0]["groups"][0]["count"] = 21; },
       "maps[0].circles[0].groups[0].count"},
      {"five groups",
       [](Json& j) {
         Json& groups = j["maps"][0]["circles"][0]["groups"];
         // One group and four copies make five. Each count of 20 fits the 20 points, so the error
         // belongs to the list and not to a count.
         for (int i = 0; i < 4; ++i) groups.push_back(groups[0]);
       },
       "maps[0].circles[0].groups"},
      {"no spacing", [](Json& j) { j["maps"][0]["circles"][0]["spacing"] = 0; },
       "maps[0].circles[0].spacing"},
      {"upside-down flicker range",
       [](Json& j) {
         j["maps"][0]["lamps"][0]["flicker"] = {{"minIntensity", 2}, {"maxIntensity", 1}};
       },
       "maps[0].lamps[0].flicker.maxIntensity"},
      {"lamp without parts", [](Json& j) { j["maps"][0]["lamps"][0]["parts"] = Json::array(); },
       "maps[0].lamps[0].parts"},
  };
  // The unedited document has to load first; otherwise a case below could pass on a fault that all
  // of them share.
  ASSERT_NO_THROW(DecorContentLoader::Read(SmallDecor(), c));
  for (const Case& k : cases) {
    // A fresh copy for each case, so that edits never add up.
    Json j = SmallDecor();
    k.edit(j);
    try {
      DecorContentLoader::Read(j, c);
      ADD_FAILURE() << k.what << ": loaded";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.File(), "decor.json") << k.what;
      EXPECT_EQ(e.Field(), k.field) << k.what << ": " << e.what();
    }
  }
}
