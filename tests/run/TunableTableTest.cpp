// The table a component's tunables are declared in: the loader reads every key from it with its
// range, an optional key left out stands for the table's value, and the struct starts out at
// those values too.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

#include "game/TunableField.h"
#include "scenes/ContentError.h"
#include "scenes/ContentNode.h"
#include "scenes/TunableReader.h"

namespace {

using Json = nlohmann::ordered_json;

// A small stand-alone component with a whole number, two floats, a vector and a flag, so that each
// kind of table entry is read at least once.
struct Sample {
  int count;
  float delay;
  glm::vec3 offset;
  float size;
  bool loud;

  // A dot in a key steps into a nested object: "place.size" is the key size inside place. The two
  // numbers after a member are its inclusive range, and an optional entry ends with its default.
  // RequiredAbove takes a lower bound that is itself excluded.
  static constexpr auto kFields = std::tuple{
      tunable::Required("count", &Sample::count, 1, 10),
      tunable::Optional("delay", &Sample::delay, 0.5f, 2.0f, 1.5f),
      tunable::Optional("place.offset", &Sample::offset, -5.0f, 5.0f, glm::vec3(1.0f, 2.0f, 3.0f)),
      tunable::RequiredAbove("place.size", &Sample::size, 0.0f),
      tunable::Optional("sound.loud", &Sample::loud, true),
  };
  // The members have no initialisers, so without this call they would hold indeterminate values.
  Sample() { tunable::SetDefaults(*this); }
};

// Read over other values, so that a key left out is seen to take its table value.
Sample ReadSample(const std::string& text) {
  const Json j = Json::parse(text);
  Sample s;
  // The numbers all lie outside their ranges and loud is the opposite of its default, so a field
  // that the reader failed to write cannot pass for one it did.
  s.count = -1, s.delay = -1.0f, s.offset = glm::vec3(9.0f), s.size = -1.0f, s.loud = false;
  tunable::Read(ContentNode(j, "sample.json", "things[2]"), s);
  return s;
}

// Returns the error's message, or a fixed text if loading succeeded, so that a value wrongly
// accepted fails the comparison and shows as such. Only ContentError is caught; malformed JSON
// would throw past it.
std::string Refusal(const std::string& text) {
  try {
    ReadSample(text);
  } catch (const ContentError& e) {
    return e.what();
  }
  return "(loaded)";
}

}  // namespace

TEST(TunableTable, AStructStartsAtItsTablesValues) {
  const Sample s;
  // 0 is also outside the range [1, 10], so a fresh struct is not yet a valid one: required fields
  // have to be read first.
  EXPECT_EQ(s.count, 0) << "a required value has no default of its own";
  EXPECT_EQ(s.delay, 1.5f);
  EXPECT_EQ(s.offset, glm::vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(s.size, 0.0f);
  EXPECT_TRUE(s.loud);
}

TEST(TunableTable, KeysLeftOutStandForTheirTableValues) {
  struct Case {
    const char* what;
    const char* text;
    Sample expected;
  };
  // The constructor keeps Sample from being an aggregate, so the expected values are assigned
  // field by field.
  auto make = [](int count, float delay, glm::vec3 offset, float size, bool loud) {
    Sample s;
    s.count = count, s.delay = delay, s.offset = offset, s.size = size, s.loud = loud;
    return s;
  };
  // Values on a bound are accepted: 0.5 and 2 for delay, -5 and 5 for offset, 1 and 10 for count.
  // For size, 1e-30 passes because anything above 0 does.
  const Case cases[] = {
      {"every key", R"({"count": 3, "delay": 0.5, "sound": {"loud": false},
                        "place": {"offset": [0, -5, 5], "size": 0.25}})",
       make(3, 0.5f, {0, -5, 5}, 0.25f, false)},
      {"an optional key's object left out", R"({"count": 4, "place": {"size": 2}})",
       make(4, 1.5f, {1, 2, 3}, 2.0f, true)},
      {"the optional keys left out, their objects there",
       R"({"count": 10, "place": {"size": 7}, "sound": {}})",
       make(10, 1.5f, {1, 2, 3}, 7.0f, true)},
      {"a range's ends", R"({"count": 1, "delay": 2, "place": {"size": 1e-30}})",
       make(1, 2.0f, {1, 2, 3}, 1e-30f, true)},
  };
  for (const Case& c : cases) {
    const Sample s = ReadSample(c.text);
    EXPECT_EQ(s.count, c.expected.count) << c.what;
    EXPECT_EQ(s.delay, c.expected.delay) << c.what;
    EXPECT_EQ(s.offset, c.expected.offset) << c.what;
    EXPECT_EQ(s.size, c.expected.size) << c.what;
    EXPECT_EQ(s.loud, c.expected.loud) << c.what;
  }
}

TEST(TunableTable, ABadValueNamesTheFileTheFieldAndTheRange) {
  struct Case {
    const char* text;
    const char* said;
  };
  // Each text breaks one rule only, so the message cannot come from another field. When a whole
  // object is absent, the path stops at it: without place the message names place, not place.size.
  const Case cases[] = {
      {R"({"place": {"size": 1}})", "sample.json: things[2].count: missing"},
      {R"({"count": 11, "place": {"size": 1}})",
       "sample.json: things[2].count: 11 is outside [1, 10]"},
      {R"({"count": 2.5, "place": {"size": 1}})",
       "sample.json: things[2].count: expected a whole number in [1, 10]"},
      {R"({"count": 2, "delay": 0.4, "place": {"size": 1}})",
       "sample.json: things[2].delay: 0.4 is outside [0.5, 2]"},
      {R"({"count": 2})", "sample.json: things[2].place: missing"},
      {R"({"count": 2, "place": {"offset": [0, 6, 0], "size": 1}})",
       "sample.json: things[2].place.offset: 6 is outside [-5, 5]"},
      {R"({"count": 2, "place": {"size": 0}})",
       "sample.json: things[2].place.size: must be above 0 (up to 1e+06)"},
      {R"({"count": 2, "sound": {"loud": 1}, "place": {"size": 1}})",
       "sample.json: things[2].sound.loud: expected true or false"},
      {R"({"count": 2, "sound": 5, "place": {"size": 1}})",
       "sample.json: things[2].sound: expected an object"},
  };
  // rfind with position 0 can match only at the very start, so this is a prefix test and the
  // message may go on after the expected part.
  for (const Case& c : cases) EXPECT_EQ(Refusal(c.text).rfind(c.said, 0), 0u) << Refusal(c.text);
}

TEST(TunableTable, ReadOneReadsOnlyItsOwnField) {
  const Json j = Json::parse(R"({"count": 99, "delay": 0.75})");
  Sample s;
  // The member pointer selects the table entry, so the bad count in the same object does no harm
  // until it is asked for below, where 99 exceeds 10.
  tunable::ReadOne(ContentNode(j, "sample.json"), &Sample::delay, s);
  EXPECT_EQ(s.delay, 0.75f);
  EXPECT_EQ(s.count, 0) << "the out-of-range count was not read";
  EXPECT_THROW(tunable::ReadOne(ContentNode(j, "sample.json"), &Sample::count, s), ContentError);
}
