#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

// A read-only view of one JSON value of a content file that knows where it sits
// ("cars[2].wheels[0].radius"), so every rejected value names its file and field.
// Every accessor throws ContentError on a missing key, a wrong type or a value outside its
// range. Numbers are always finite (NaN and infinities are refused) and, unless a tighter
// range is given, within [-kMaxMagnitude, kMaxMagnitude]; lists hold at most kMaxListSize
// entries unless a read says otherwise. A value is compared with its range in the range's own
// type: the float a number becomes, with float bounds.
class ContentNode {
 public:
  using Json = nlohmann::ordered_json;

  // No number in the game's content is anywhere near this; past it a value is a typo.
  static constexpr double kMaxMagnitude = 1e6;
  static constexpr std::size_t kMaxListSize = 1000;
  // Every content file: its size, nesting and keys per object.
  static constexpr std::size_t kMaxFileBytes = 1u << 20;
  static constexpr int kMaxDepth = 32;
  static constexpr std::size_t kMaxKeys = 1024;

  // Reads and parses dir/name within the limits above (comments allowed); the top must be
  // an object. Throws ContentError naming the file, and the field where the text allows.
  static Json ReadFile(const std::string& dir, const std::string& name);

  ContentNode(const Json& json, std::string file, std::string path = {})
      : json_(&json), file_(std::move(file)), path_(std::move(path)) {}

  const std::string& File() const { return file_; }
  const std::string& Path() const { return path_; }
  const Json& Raw() const { return *json_; }
  bool Has(std::string_view key) const;

  ContentNode Object(std::string_view key) const;
  // An array of `minSize` to `maxSize` entries.
  ContentNode Array(std::string_view key, std::size_t minSize = 0,
                    std::size_t maxSize = kMaxListSize) const;
  std::size_t Size() const { return json_->size(); }
  ContentNode operator[](std::size_t i) const;

  int Int(std::string_view key) const;
  int Int(std::string_view key, int fallback) const;
  // An integer within [lo, hi].
  int IntIn(std::string_view key, int lo, int hi) const;
  int IntIn(std::string_view key, int lo, int hi, int fallback) const;
  float Float(std::string_view key) const;
  float Float(std::string_view key, float fallback) const;
  // A number within [lo, hi].
  float FloatIn(std::string_view key, float lo, float hi) const;
  float FloatIn(std::string_view key, float lo, float hi, float fallback) const;
  // A number above `exclusiveMin` (and at most kMaxMagnitude).
  float FloatAbove(std::string_view key, float exclusiveMin) const;
  bool Bool(std::string_view key) const;
  bool Bool(std::string_view key, bool fallback) const;
  std::string String(std::string_view key) const;
  std::string String(std::string_view key, std::string fallback) const;
  glm::vec2 Vec2(std::string_view key) const;
  glm::vec3 Vec3(std::string_view key) const;
  glm::vec3 Vec3(std::string_view key, glm::vec3 fallback) const;
  // Each component within [lo, hi] (sizes, colours).
  glm::vec3 Vec3In(std::string_view key, float lo, float hi) const;
  glm::vec3 Vec3In(std::string_view key, float lo, float hi, glm::vec3 fallback) const;
  glm::vec2 Vec2In(std::string_view key, float lo, float hi) const;

  // Stops loading with a message about this node (or one of its keys).
  [[noreturn]] void Fail(std::string_view key, const std::string& problem) const;

 private:
  std::string Child(std::string_view key) const;
  const Json& Need(std::string_view key) const;
  glm::vec3 ReadVec(std::string_view key, const Json& v, int n, float lo, float hi) const;
  float Number(std::string_view key, const Json& v, float lo, float hi) const;

  const Json* json_;
  std::string file_;
  std::string path_;
};
