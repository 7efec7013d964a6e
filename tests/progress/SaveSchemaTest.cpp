// The README documents the save's keys and groups for people who open the file by hand; the
// game works from SaveSchema's table. These tests hold the two to each other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "progress/SaveSchema.h"

namespace {

std::vector<std::string> ReadmeLines() {
  std::ifstream in(std::filesystem::path(DEADHAUL_CONTENT_DIR) / ".." / "README.md");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The rows of the README table whose header line is `header`, separator line left out.
std::vector<std::string> TableRows(const std::string& header) {
  const std::vector<std::string> lines = ReadmeLines();
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != header) continue;
    for (std::size_t j = i + 2; j < lines.size() && lines[j].starts_with("|"); ++j)
      rows.push_back(lines[j]);
    break;
  }
  return rows;
}

// 2147483647 as the README writes it: 2,147,483,647.
std::string Grouped(int value) {
  std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), ",");
  return (value < 0 ? "-" : "") + digits;
}

std::string RangeText(const SaveField& f) {
  if (f.member.Type() == SaveType::Bool) return "true or false";
  std::string text;
  if (!f.range.allowed.empty()) {
    for (std::size_t i = 0; i < f.range.allowed.size(); ++i)
      text += (i == 0                            ? ""
               : i + 1 == f.range.allowed.size() ? " or "
                                                 : ", ") +
              Grouped(f.range.allowed[i]);
  } else {
    text = Grouped(f.range.lo) + " to " + Grouped(f.range.hi);
  }
  return f.member.Type() == SaveType::IntList ? "each " + text + ", no repeats" : text;
}

std::string DefaultText(const SaveField& f) {
  switch (f.member.Type()) {
    case SaveType::Int:
      return Grouped(f.fallback);
    case SaveType::Bool:
      return f.fallback ? "true" : "false";
    case SaveType::IntList:
      break;
  }
  return "empty";
}

}  // namespace

TEST(SaveSchemaTest, ReadmeKeyTableIsTheSchemasTable) {
  std::vector<std::string> expected;
  for (const SaveField& f : SaveSchema::kFields) {
    if (f.group == SaveGroup::None) continue;
    expected.push_back("| `" + std::string(f.name) + "` | " +
                       std::string(SaveSchema::TypeName(f.member.Type())) + " | " + DefaultText(f) +
                       " | " + RangeText(f) + " | `" + std::string(SaveSchema::GroupName(f.group)) +
                       "` |");
  }
  const std::vector<std::string> rows = TableRows("| key | type | default | range | save group |");
  ASSERT_FALSE(rows.empty()) << "README.md has no save key table";
  EXPECT_EQ(rows, expected);
}

TEST(SaveSchemaTest, ReadmeGroupTableListsEachGroupsKeysInWriteOrder) {
  std::vector<std::string> expected;
  for (SaveGroup group : {SaveGroup::SaveSpendables, SaveGroup::SaveSelectedItems,
                          SaveGroup::SavePrefs, SaveGroup::SaveUpgrades, SaveGroup::SaveTutorial}) {
    std::string keys;
    SaveSchema::ForEachInGroup(group, [&keys](const SaveField& f) {
      keys += (keys.empty() ? "`" : ", `") + std::string(f.name) + "`";
    });
    expected.push_back("| `" + std::string(SaveSchema::GroupName(group)) + "` | " + keys + " |");
  }
  std::vector<std::string> rows = TableRows("| save group | keys | called by |");
  ASSERT_FALSE(rows.empty()) << "README.md has no save group table";
  // The last column is prose about the callers.
  for (std::string& row : rows) row = row.substr(0, row.rfind(" | ") + 2);
  EXPECT_EQ(rows, expected);
}

// The table's compile-time rules cannot compare members' addresses (a sanitizer build
// refuses that), so two rows naming one member would pass them: this catches it.
TEST(SaveSchemaTest, EachRowHasAMemberOfItsOwn) {
  for (const SaveField& f : SaveSchema::kFields)
    for (const SaveField& g : SaveSchema::kFields)
      if (&f != &g)
        EXPECT_NE(f.member.Address(), g.member.Address()) << f.name << " and " << g.name;
}
