/*
 * Loads one JSON content file and hands out its values with every check done at the read. ReadFile
 * takes the bytes through ReadBytes, parses them within fixed limits and returns the tree by
 * value. Nodes only point into that tree, so it must outlive them; Object, Array and operator[]
 * make child nodes with a longer path. A read by key goes through Need for presence, then tests
 * the type and, for numbers, the range. Any failure ends in a ContentError, and overloads with a
 * fallback ask Has first.
 */
#include "scenes/ContentNode.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/core/BoundedJson.h"
#include "platform/core/RegularFile.h"
#include "scenes/ContentError.h"

namespace {

// A number as people write it: 0.25, 1e+06, never 309 digits.
std::string Num(double v) {
  char buf[32];
  // Six significant digits are kept, so 1234567 prints as 1.23457e+06, and the longest result fits
  // the buffer with room to spare.
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

std::string RangeText(double lo, double hi) { return "[" + Num(lo) + ", " + Num(hi) + "]"; }

// The file's bytes; a FIFO, folder or device in its place, or a file past the cap, is refused
// without blocking or reading it whole.
std::string ReadBytes(const std::string& path, const std::string& name) {
  std::string text;
  std::string error;
  switch (dh::RegularFile::Read(path, ContentNode::kMaxFileBytes, text, &error)) {
    case dh::FileStatus::Ok:
      return text;
    case dh::FileStatus::Missing:
      throw ContentError(name, "", "cannot open " + path + ": not found");
    case dh::FileStatus::NotRegular:
      throw ContentError(name, "", path + " is not a regular file");
    case dh::FileStatus::TooLarge:
    case dh::FileStatus::LineTooLong:
      throw ContentError(name, "",
                         "larger than " + std::to_string(ContentNode::kMaxFileBytes) + " bytes");
    // Leaves the switch for the throw below, the one message that carries the reader's own error
    // text.
    case dh::FileStatus::IoError:
      break;
  }
  throw ContentError(name, "", "cannot read " + path + ": " + error);
}

}  // namespace

ContentNode::Json ContentNode::ReadFile(const std::string& dir, const std::string& name) {
  const std::string text = ReadBytes(dir + "/" + name, name);
  const dh::JsonLimits limits{.maxBytes = kMaxFileBytes,
                              .maxDepth = kMaxDepth,
                              .maxMembers = kMaxKeys,
                              .allowComments = true};
  Json json;
  dh::JsonError error;
  if (!dh::BoundedJson::Parse(text, limits, json, error)) {
    // A number past any float is an out-of-range value of its field, not a syntax error.
    throw ContentError(name, error.path, error.message);
  }
  // A list or a bare number is valid JSON too. Has answers false on those, so without this check
  // optional reads would quietly take their fallbacks.
  if (!json.is_object()) throw ContentError(name, "", "expected an object at the top");
  return json;
}

// False on a node that is not an object, instead of throwing. A key set to null counts as present,
// so it does not select a fallback but fails the type check of the read.
bool ContentNode::Has(std::string_view key) const {
  return json_->is_object() && json_->contains(key);
}

// At the top the path is empty and the key stands alone, which avoids a leading dot; under
// "cars[2]" the key "radius" gives "cars[2].radius".
std::string ContentNode::Child(std::string_view key) const {
  if (path_.empty()) return std::string(key);
  return path_ + "." + std::string(key);
}

// An empty key blames the node itself. The key is only appended as text, so a caller may pass a
// deeper place such as "weapons[1]".
void ContentNode::Fail(std::string_view key, const std::string& problem) const {
  throw ContentError(file_, key.empty() ? path_ : Child(key), problem);
}

// The reference points into the tree, not to a copy. Fail does not return, so the iterator is
// dereferenced only when the key was found.
const ContentNode::Json& ContentNode::Need(std::string_view key) const {
  if (!json_->is_object()) Fail({}, "expected an object");
  auto it = json_->find(key);
  if (it == json_->end()) Fail(key, "missing");
  return *it;
}

ContentNode ContentNode::Object(std::string_view key) const {
  const Json& v = Need(key);
  if (!v.is_object()) Fail(key, "expected an object");
  return ContentNode(v, file_, Child(key));
}

// Both bounds are inclusive: a minSize of 1 refuses an empty list. The node returned holds a list,
// so it is read with Size and operator[]; reads by key fail on it.
ContentNode ContentNode::Array(std::string_view key, std::size_t minSize,
                               std::size_t maxSize) const {
  const Json& v = Need(key);
  if (!v.is_array()) Fail(key, "expected a list");
  if (v.size() < minSize)
    Fail(key, "a list of " + std::to_string(v.size()) + " entries; at least " +
                  std::to_string(minSize) + " needed");
  if (v.size() > maxSize)
    Fail(key, "a list of " + std::to_string(v.size()) + " entries; at most " +
                  std::to_string(maxSize) + " allowed");
  return ContentNode(v, file_, Child(key));
}

// The node must be a list and i below Size(), since neither is checked here. Entry 2 of "cars"
// gets the path "cars[2]".
ContentNode ContentNode::operator[](std::size_t i) const {
  return ContentNode((*json_)[i], file_, path_ + "[" + std::to_string(i) + "]");
}

// Bounded by the 32-bit range, not by kMaxMagnitude.
int ContentNode::Int(std::string_view key) const { return IntIn(key, INT32_MIN, INT32_MAX); }

// The fallback covers a missing key only and is returned unchecked; a key that is present with a
// wrong value still throws. The other fallback overloads work the same way.
int ContentNode::Int(std::string_view key, int fallback) const {
  return Has(key) ? Int(key) : fallback;
}

int ContentNode::IntIn(std::string_view key, int lo, int hi) const {
  const Json& v = Need(key);
  // A number stored as floating point is refused even when its value is whole.
  if (!v.is_number_integer()) Fail(key, "expected a whole number in " + RangeText(lo, hi));
  // Unsigned first: 18446744073709551615 read as signed would be -1.
  long long i = 0;
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(hi))
      Fail(key, std::to_string(u) + " is outside " + RangeText(lo, hi));
    i = static_cast<long long>(u);
  } else {
    i = v.get<long long>();
  }
  // The unsigned branch has tested only the upper bound, so the lower one is settled here: 0
  // against [1, 60] gets past the first test and stops at this one.
  if (i < lo || i > hi) Fail(key, std::to_string(i) + " is outside " + RangeText(lo, hi));
  return static_cast<int>(i);
}

int ContentNode::IntIn(std::string_view key, int lo, int hi, int fallback) const {
  return Has(key) ? IntIn(key, lo, hi) : fallback;
}

// Compared as the float the game keeps: a file's 0.001 is the float 0.001f, which its bound
// 0.001f is, while the double 0.001 lies below that bound.
float ContentNode::Number(std::string_view key, const Json& v, float lo, float hi) const {
  const double d = v.get<double>();
  // NaN compares false with both bounds and would otherwise slip through the range checks below.
  if (!std::isfinite(d)) Fail(key, "not a finite number");
  // Past every float a value is outside any range (and would not convert).
  if (std::fabs(d) > static_cast<double>(FLT_MAX))
    Fail(key, Num(d) + " is outside " + RangeText(lo, hi));
  const float f = static_cast<float>(d);
  if (f < lo || f > hi) Fail(key, Num(d) + " is outside " + RangeText(lo, hi));
  return f;
}

// The limit of 1e6 is exact as a float, so both ends are themselves accepted.
float ContentNode::Float(std::string_view key) const {
  constexpr float kMax = static_cast<float>(kMaxMagnitude);
  return FloatIn(key, -kMax, kMax);
}

float ContentNode::Float(std::string_view key, float fallback) const {
  return Has(key) ? Float(key) : fallback;
}

float ContentNode::FloatIn(std::string_view key, float lo, float hi) const {
  const Json& v = Need(key);
  // Whole numbers count as numbers too, so a file may write 5 for 5.0.
  if (!v.is_number()) Fail(key, "expected a number in " + RangeText(lo, hi));
  return Number(key, v, lo, hi);
}

float ContentNode::FloatIn(std::string_view key, float lo, float hi, float fallback) const {
  return Has(key) ? FloatIn(key, lo, hi) : fallback;
}

float ContentNode::FloatAbove(std::string_view key, float exclusiveMin) const {
  const float v = FloatIn(key, exclusiveMin, static_cast<float>(kMaxMagnitude));
  // FloatIn accepts its bounds, so a value equal to exclusiveMin arrives here and is refused. The
  // test uses the float: with a minimum of 0, a value of 1e-50 has become 0 and fails as well.
  if (!(v > exclusiveMin))
    Fail(key, "must be above " + Num(exclusiveMin) + " (up to " + Num(kMaxMagnitude) + ")");
  return v;
}

bool ContentNode::Bool(std::string_view key) const {
  const Json& v = Need(key);
  // Strict: 0, 1 or a quoted "true" is not taken for a boolean.
  if (!v.is_boolean()) Fail(key, "expected true or false");
  return v.get<bool>();
}

bool ContentNode::Bool(std::string_view key, bool fallback) const {
  return Has(key) ? Bool(key) : fallback;
}

std::string ContentNode::String(std::string_view key) const {
  const Json& v = Need(key);
  if (!v.is_string()) Fail(key, "expected a text");
  return v.get<std::string>();
}

std::string ContentNode::String(std::string_view key, std::string fallback) const {
  return Has(key) ? String(key) : fallback;
}

// Shared by the two and three component reads, so n must be 2 or 3. The length must match exactly,
// and with n of 2 the z component stays 0. A bad component is reported under the key of the whole
// list.
glm::vec3 ContentNode::ReadVec(std::string_view key, const Json& v, int n, float lo,
                               float hi) const {
  if (!v.is_array() || v.size() != static_cast<std::size_t>(n))
    Fail(key, "expected a list of " + std::to_string(n) + " numbers");
  glm::vec3 out{0.0f};
  for (int i = 0; i < n; ++i) {
    const Json& e = v[static_cast<std::size_t>(i)];
    if (!e.is_number()) Fail(key, "expected a list of " + std::to_string(n) + " numbers");
    out[i] = Number(key, e, lo, hi);
  }
  return out;
}

glm::vec2 ContentNode::Vec2(std::string_view key) const {
  return Vec2In(key, static_cast<float>(-kMaxMagnitude), static_cast<float>(kMaxMagnitude));
}

glm::vec2 ContentNode::Vec2In(std::string_view key, float lo, float hi) const {
  glm::vec3 v = ReadVec(key, Need(key), 2, lo, hi);
  return {v.x, v.y};
}

glm::vec3 ContentNode::Vec3(std::string_view key) const {
  constexpr float kMax = static_cast<float>(kMaxMagnitude);
  return ReadVec(key, Need(key), 3, -kMax, kMax);
}

glm::vec3 ContentNode::Vec3(std::string_view key, glm::vec3 fallback) const {
  return Has(key) ? Vec3(key) : fallback;
}

glm::vec3 ContentNode::Vec3In(std::string_view key, float lo, float hi) const {
  return ReadVec(key, Need(key), 3, lo, hi);
}

glm::vec3 ContentNode::Vec3In(std::string_view key, float lo, float hi, glm::vec3 fallback) const {
  return Has(key) ? Vec3In(key, lo, hi) : fallback;
}
