#pragma once
#include <string_view>
#include <tuple>

// One value that content sets on a component: its JSON key, the member it fills, the range it
// must lie in, and whether the key is required or, left out, what it is. A component's table of
// these (a `kFields` tuple on the struct that holds the values) is the only place each value is
// declared: the content loader reads and checks the keys from it, and the struct's constructor
// gives every member its table value, so nothing else states a default.
//
//   struct CarTunables {
//     int CarHP;
//     float TimeToLoseFuel;
//     static constexpr auto kFields = std::tuple{
//         tunable::Required("CarHP", &CarTunables::CarHP, 1, 1000000000),
//         tunable::Optional("TimeToLoseFuel", &CarTunables::TimeToLoseFuel, 0.01f,
//         3600.0f, 10.0f)};
//     CarTunables() { tunable::SetDefaults(*this); }
//   };
namespace tunable {

// Stated ranges of the scene's numbers: metres from an object's origin, sizes, angles in
// degrees, speeds in metres per second, timers and delays in seconds.
inline constexpr float kMaxPlace = 1000.0f;
inline constexpr float kMinSize = 0.001f;
inline constexpr float kMaxSize = 1000.0f;
inline constexpr float kMaxAngle = 360.0f;
inline constexpr float kMaxSpeed = 1000.0f;
inline constexpr float kMaxSeconds = 3600.0f;
// No number in the game's content is anywhere near this; past it a value is a typo.
inline constexpr float kMaxMagnitude = 1e6f;

// Whole numbers are bounded by whole numbers; floats and float vectors by floats.
template <class T>
struct BoundOf {
  using type = float;
};
template <>
struct BoundOf<int> {
  using type = int;
};

template <class Owner, class T>
struct Field {
  using Bound = typename BoundOf<T>::type;
  // A key of the owner's JSON object; "a.b" is key b of the object under key a.
  std::string_view key;
  T Owner::*member;
  Bound lo;  // unused for true/false
  Bound hi;
  bool required;
  T fallback;  // what an optional key left out stands for; a required one has none
  bool above;  // lo itself is refused: the value lies above it, up to kMaxMagnitude (not hi)
};

// A key that must be there, within [lo, hi].
template <class Owner, class T, class B>
constexpr Field<Owner, T> Required(std::string_view key, T Owner::*member, B lo, B hi) {
  using Bound = typename BoundOf<T>::type;
  return {key, member, static_cast<Bound>(lo), static_cast<Bound>(hi), true, T{}, false};
}

// A key that may be left out, standing then for `fallback`; given, it lies within [lo, hi].
template <class Owner, class T, class B>
constexpr Field<Owner, T> Optional(std::string_view key, T Owner::*member, B lo, B hi, T fallback) {
  using Bound = typename BoundOf<T>::type;
  return {key, member, static_cast<Bound>(lo), static_cast<Bound>(hi), false, fallback, false};
}

// A number that must be there and lie above `exclusiveLo` (a duration, a size).
template <class Owner>
constexpr Field<Owner, float> RequiredAbove(std::string_view key, float Owner::*member,
                                            float exclusiveLo) {
  return {key, member, exclusiveLo, 0.0f, true, 0.0f, true};
}

// The same, optional.
template <class Owner>
constexpr Field<Owner, float> OptionalAbove(std::string_view key, float Owner::*member,
                                            float exclusiveLo, float fallback) {
  return {key, member, exclusiveLo, 0.0f, false, fallback, true};
}

// True or false: no range.
template <class Owner>
constexpr Field<Owner, bool> Required(std::string_view key, bool Owner::*member) {
  return {key, member, 0.0f, 0.0f, true, false, false};
}
template <class Owner>
constexpr Field<Owner, bool> Optional(std::string_view key, bool Owner::*member, bool fallback) {
  return {key, member, 0.0f, 0.0f, false, fallback, false};
}

// Every member of `s` named in its table takes its table value: an optional key's fallback,
// zero for a required one until content is read.
template <class S>
void SetDefaults(S& s) {
  std::apply([&s](const auto&... field) { ((s.*field.member = field.fallback), ...); }, S::kFields);
}

}  // namespace tunable
