#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

// A read-only view of one JSON value of a content file that knows where it sits
// ("cars[2].wheels[0].radius"), so every rejected value names its file and field.
// Every accessor throws ContentError on a missing key or a wrong type.
class ContentNode {
 public:
  using Json = nlohmann::ordered_json;

  ContentNode(const Json& json, std::string file, std::string path = {})
      : json_(&json), file_(std::move(file)), path_(std::move(path)) {}

  const std::string& File() const { return file_; }
  const std::string& Path() const { return path_; }
  const Json& Raw() const { return *json_; }
  bool Has(std::string_view key) const;

  ContentNode Object(std::string_view key) const;
  // An array of at least `minSize` entries.
  ContentNode Array(std::string_view key, std::size_t minSize = 0) const;
  std::size_t Size() const { return json_->size(); }
  ContentNode operator[](std::size_t i) const;

  int Int(std::string_view key) const;
  int Int(std::string_view key, int fallback) const;
  // An integer within [lo, hi].
  int IntIn(std::string_view key, int lo, int hi) const;
  float Float(std::string_view key) const;
  float Float(std::string_view key, float fallback) const;
  // A number above `exclusiveMin`.
  float FloatAbove(std::string_view key, float exclusiveMin) const;
  bool Bool(std::string_view key) const;
  bool Bool(std::string_view key, bool fallback) const;
  std::string String(std::string_view key) const;
  std::string String(std::string_view key, std::string fallback) const;
  glm::vec2 Vec2(std::string_view key) const;
  glm::vec3 Vec3(std::string_view key) const;
  glm::vec3 Vec3(std::string_view key, glm::vec3 fallback) const;

  // Stops loading with a message about this node (or one of its keys).
  [[noreturn]] void Fail(std::string_view key, const std::string& problem) const;

 private:
  std::string Child(std::string_view key) const;
  const Json& Need(std::string_view key) const;
  glm::vec3 ReadVec(std::string_view key, const Json& v, int n) const;

  const Json* json_;
  std::string file_;
  std::string path_;
};
