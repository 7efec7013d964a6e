#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace dh {

// How much a JSON text may hold before it is refused. The library itself has no limits: it
// recurses once per nesting level when copying or printing a value (a very deep file
// overflows the stack) and looks object keys up linearly (many keys take quadratic time).
struct JsonLimits {
  std::size_t maxBytes = 1u << 20;
  int maxDepth = 32;              // nested objects and arrays, the outermost counting 1
  std::size_t maxMembers = 4096;  // keys of one object
  bool allowComments = false;
};

// Why a text was refused, and where: `path` is the value's place ("items[2].speed"; empty for
// the whole text).
struct JsonError {
  enum class Kind { None, TooLarge, TooDeep, TooManyMembers, NumberOverflow, Syntax };
  Kind kind = Kind::None;
  std::string path;
  std::string message;       // a short phrase for people, with the path left out
  std::string token;         // NumberOverflow: the number as written ("1e400")
  std::size_t tokenEnd = 0;  // NumberOverflow: offset just past it in the text
};

// Parses JSON while checking the limits, stopping at the first breach before anything large
// or deep is built. Every value it returns can be copied and printed safely.
class BoundedJson {
 public:
  using Json = nlohmann::ordered_json;

  // False with `error` set when the text is not JSON or breaks a limit; `out` is then null.
  static bool Parse(std::string_view text, const JsonLimits& limits, Json& out, JsonError& error);
};

}  // namespace dh
