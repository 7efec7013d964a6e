/*
 * Checks the puzzle board reader from both sides: the shipped puzzle.json has to load, and a table
 * of broken boards has to be refused with a ContentError that names the file and the JSON path.
 * Each broken case parses the shipped file afresh, applies its own edit and hands the result to
 * the reader together with a height for the raised board, so no edit carries over to the next
 * case.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "scenes/ContentError.h"
#include "scenes/PuzzleContentLoader.h"
#include "scenes/RunContentLoader.h"

using Json = nlohmann::ordered_json;

namespace {

// The last two flags make parse throw on malformed text and skip comments in puzzle.json.
Json Shipped() {
  std::ifstream in(RunContentLoader::DefaultDirectory() + "/puzzle.json");
  return Json::parse(in, nullptr, true, true);
}

}  // namespace

TEST(PuzzleContent, ShippedBoardHasSixLayoutsInsideTheBounds) {
  PuzzleContent c = PuzzleContentLoader::Read(Shipped(), 0.0f);
  EXPECT_GE(c.layouts.size(), 6u);
  for (const PuzzleContent::Layout& l : c.layouts) EXPECT_FALSE(l.gates.empty()) << l.name;
}

TEST(PuzzleContent, BrokenBoardNamesTheFieldOfPuzzleJson) {
  struct Case {
    const char* what;
    std::function<void(Json&)> edit;
    const char* field;
    // Stays 0 except in the two cases about the raised board. Those leave the JSON as shipped and
    // go out of bounds by height alone: 9 lifts the top past 20, -11 takes the bottom below -20.
    float boardUpY = 0.0f;
  };
  // The edits rely on the shipped shape, such as layouts[1].gates[0] being a sweeping gate.
  // Erasing index 0 three times removes the first three layouts, because the rest move down after
  // each erase.
  const Case cases[] = {
      {"three layouts cannot avoid the last three picks",
       [](Json& j) { j["layouts"].erase(0), j["layouts"].erase(0), j["layouts"].erase(0); },
       "layouts"},
      {"gate of value 0", [](Json& j) { j["layouts"][2]["gates"][1]["value"] = 0; },
       "layouts[2].gates[1].value"},
      {"gate past the wall", [](Json& j) { j["layouts"][0]["gates"][0]["position"][0] = -4.0; },
       "layouts[0].gates[0].position"},
      {"sweep ends swapped",
       [](Json& j) {
         Json& g = j["layouts"][1]["gates"][0];
         g["minusX"] = 2.0, g["plusX"] = -2.0;
       },
       "layouts[1].gates[0].minusX"},
      {"sweep into the wall", [](Json& j) { j["layouts"][1]["gates"][0]["plusX"] = 4.5; },
       "layouts[1].gates[0].plusX"},
      {"standing sweep", [](Json& j) { j["layouts"][1]["gates"][0]["moveDuration"] = 0; },
       "layouts[1].gates[0].moveDuration"},
      {"gate inside the bucket", [](Json& j) { j["layouts"][0]["gates"][2]["position"][1] = -8.5; },
       "layouts[0].gates[2].position"},
      {"pegs a ball cannot pass", [](Json& j) { j["layouts"][3]["pegRows"][0]["spacing"] = 0.6; },
       "layouts[3].pegRows[0].spacing"},
      {"two rows that wedge a ball", [](Json& j) { j["layouts"][0]["pegRows"][1]["y"] = 2.3; },
       "layouts[0].pegRows"},
      {"board beyond x -155", [](Json& j) { j["board"]["x"] = -158; }, "board.x"},
      {"board beyond y 20 once up", [](Json&) {}, "board.top", 9.0f},
      {"board below y -20 once up", [](Json&) {}, "board.bottom", -11.0f},
      {"arm sweep drops into the wall", [](Json& j) { j["arm"]["minusX"] = -4.6; }, "arm.minusX"},
      {"no layouts key", [](Json& j) { j.erase("layouts"); }, "layouts"},
  };
  for (const Case& c : cases) {
    Json j = Shipped();
    c.edit(j);
    try {
      PuzzleContentLoader::Read(j, c.boardUpY);
      // Returning from Read is the failure here; ADD_FAILURE records it and lets the remaining
      // cases run.
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.File(), "puzzle.json") << c.what;
      EXPECT_EQ(e.Field(), c.field) << c.what << ": " << e.what();
    }
  }
}
