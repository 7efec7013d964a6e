#include "scenes/ContentNode.h"

#include <cmath>

#include "scenes/ContentError.h"

bool ContentNode::Has(std::string_view key) const {
  return json_->is_object() && json_->contains(key);
}

std::string ContentNode::Child(std::string_view key) const {
  if (path_.empty()) return std::string(key);
  return path_ + "." + std::string(key);
}

void ContentNode::Fail(std::string_view key, const std::string& problem) const {
  throw ContentError(file_, key.empty() ? path_ : Child(key), problem);
}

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

ContentNode ContentNode::Array(std::string_view key, std::size_t minSize) const {
  const Json& v = Need(key);
  if (!v.is_array()) Fail(key, "expected a list");
  if (v.size() < minSize)
    Fail(key, "a list of " + std::to_string(v.size()) + " entries; at least " +
                  std::to_string(minSize) + " needed");
  return ContentNode(v, file_, Child(key));
}

ContentNode ContentNode::operator[](std::size_t i) const {
  return ContentNode((*json_)[i], file_, path_ + "[" + std::to_string(i) + "]");
}

int ContentNode::Int(std::string_view key) const {
  const Json& v = Need(key);
  if (!v.is_number_integer()) Fail(key, "expected an integer");
  auto i = v.get<long long>();
  if (i < INT32_MIN || i > INT32_MAX) Fail(key, "out of the 32-bit range");
  return static_cast<int>(i);
}

int ContentNode::Int(std::string_view key, int fallback) const {
  return Has(key) ? Int(key) : fallback;
}

int ContentNode::IntIn(std::string_view key, int lo, int hi) const {
  int v = Int(key);
  if (v < lo || v > hi)
    Fail(key, std::to_string(v) + " is outside [" + std::to_string(lo) + ", " + std::to_string(hi) +
                  "]");
  return v;
}

float ContentNode::Float(std::string_view key) const {
  const Json& v = Need(key);
  if (!v.is_number()) Fail(key, "expected a number");
  float f = v.get<float>();
  if (!std::isfinite(f)) Fail(key, "not a finite number");
  return f;
}

float ContentNode::Float(std::string_view key, float fallback) const {
  return Has(key) ? Float(key) : fallback;
}

float ContentNode::FloatAbove(std::string_view key, float exclusiveMin) const {
  float v = Float(key);
  if (!(v > exclusiveMin)) Fail(key, "must be above " + std::to_string(exclusiveMin));
  return v;
}

bool ContentNode::Bool(std::string_view key) const {
  const Json& v = Need(key);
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

glm::vec3 ContentNode::ReadVec(std::string_view key, const Json& v, int n) const {
  if (!v.is_array() || v.size() != static_cast<std::size_t>(n))
    Fail(key, "expected a list of " + std::to_string(n) + " numbers");
  glm::vec3 out{0.0f};
  for (int i = 0; i < n; ++i) {
    if (!v[i].is_number()) Fail(key, "expected a list of " + std::to_string(n) + " numbers");
    out[i] = v[i].get<float>();
    if (!std::isfinite(out[i])) Fail(key, "not a finite number");
  }
  return out;
}

glm::vec2 ContentNode::Vec2(std::string_view key) const {
  glm::vec3 v = ReadVec(key, Need(key), 2);
  return {v.x, v.y};
}

glm::vec3 ContentNode::Vec3(std::string_view key) const { return ReadVec(key, Need(key), 3); }

glm::vec3 ContentNode::Vec3(std::string_view key, glm::vec3 fallback) const {
  return Has(key) ? Vec3(key) : fallback;
}
