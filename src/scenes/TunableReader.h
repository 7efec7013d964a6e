#pragma once
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/TunableField.h"
#include "scenes/ContentNode.h"

// Fills a struct of tunables from a content object by the struct's table (its kFields): every
// key read with its range, an optional key left out standing for its table value. A bad value
// throws ContentError naming the file, the field and the range, as every content read does.
namespace tunable {

namespace detail {

template <class T>
inline constexpr bool kReadable =
    std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, bool> ||
    std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3>;

template <class Owner, class T>
T Value(const ContentNode& n, std::string_view key, const Field<Owner, T>& f) {
  static_assert(kReadable<T>, "a tunable is an int, a float, a bool, a vec2 or a vec3");
  if constexpr (std::is_same_v<T, int>) {
    return n.IntIn(key, f.lo, f.hi);
  } else if constexpr (std::is_same_v<T, float>) {
    return f.above ? n.FloatAbove(key, f.lo) : n.FloatIn(key, f.lo, f.hi);
  } else if constexpr (std::is_same_v<T, bool>) {
    return n.Bool(key);
  } else if constexpr (std::is_same_v<T, glm::vec2>) {
    return n.Vec2In(key, f.lo, f.hi);
  } else {
    return n.Vec3In(key, f.lo, f.hi);
  }
}

// A dotted key walks down its objects; an optional key under an object left out is left out.
template <class S, class Owner, class T>
void ReadField(const ContentNode& n, const Field<Owner, T>& f, S& out) {
  std::string_view key = f.key;
  ContentNode at = n;
  for (std::size_t dot = key.find('.'); dot != std::string_view::npos; dot = key.find('.')) {
    const std::string_view object = key.substr(0, dot);
    if (!f.required && !at.Has(object)) {
      out.*f.member = f.fallback;
      return;
    }
    at = at.Object(object);
    key.remove_prefix(dot + 1);
  }
  if (!f.required && !at.Has(key)) {
    out.*f.member = f.fallback;
    return;
  }
  out.*f.member = Value(at, key, f);
}

template <class S, class Owner, class T, class M>
void ReadIfFor(const ContentNode& n, const Field<Owner, T>& f, M member, S& out) {
  if constexpr (std::is_same_v<T Owner::*, M>)
    if (f.member == member) ReadField(n, f, out);
}

}  // namespace detail

// Every field of S's table, in table order (the first bad one is the one named).
template <class S>
void Read(const ContentNode& n, S& out) {
  std::apply([&](const auto&... field) { (detail::ReadField(n, field, out), ...); }, S::kFields);
}

// Only the field of S's table that fills `member`: a value read on its own, because another
// file's reader needs just that one (the rest is checked where that file is loaded) or because
// it is read only when another value says so.
template <class S, class T>
void ReadOne(const ContentNode& n, T S::*member, S& out) {
  std::apply([&](const auto&... field) { (detail::ReadIfFor(n, field, member, out), ...); },
             S::kFields);
}

}  // namespace tunable
