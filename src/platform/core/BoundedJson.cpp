#include "platform/core/BoundedJson.h"

#include <vector>

namespace dh {
namespace {

using Json = BoundedJson::Json;
using Dom = nlohmann::detail::json_sax_dom_parser<Json>;

// Checks the limits on the way in and hands every event on to the library's own tree builder,
// so a refused text stops before its deep or wide part exists.
class LimitedSax {
 public:
  LimitedSax(Json& out, const JsonLimits& limits, JsonError& error)
      : dom_(out, /*allow_exceptions=*/false), limits_(limits), error_(error) {}

  bool null() { return Value() && dom_.null(); }
  bool boolean(bool v) { return Value() && dom_.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return Value() && dom_.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return Value() && dom_.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const std::string& s) {
    return Value() && dom_.number_float(v, s);
  }
  bool string(std::string& v) { return Value() && dom_.string(v); }
  bool binary(Json::binary_t& v) { return Value() && dom_.binary(v); }

  bool start_object(std::size_t n) { return Open(false) && dom_.start_object(n); }
  bool start_array(std::size_t n) { return Open(true) && dom_.start_array(n); }
  bool end_object() { return Close() && dom_.end_object(); }
  bool end_array() { return Close() && dom_.end_array(); }

  bool key(std::string& k) {
    Frame& top = frames_.back();
    if (++top.count > limits_.maxMembers) {
      Fail(JsonError::Kind::TooManyMembers,
           "an object with more than " + std::to_string(limits_.maxMembers) + " keys");
      return false;
    }
    top.key = k;
    return dom_.key(k);
  }

  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::detail::exception& ex) {
    if (ex.id == 406) {
      // The element of an array that overflowed never started: its index is the count.
      if (!frames_.empty() && frames_.back().array) frames_.back().index = frames_.back().count;
      Fail(JsonError::Kind::NumberOverflow, token + " is beyond the range of any number");
      error_.token = token;
      error_.tokenEnd = position;
    } else {
      Fail(JsonError::Kind::Syntax, "not valid JSON (at byte " + std::to_string(position) + ")");
    }
    return false;
  }

 private:
  struct Frame {
    bool array = false;
    std::size_t count = 0;  // members or elements so far
    std::size_t index = 0;  // arrays: the element being read
    std::string key;        // objects: the member being read
  };

  // A value starts: in an array it is the next element.
  bool Value() {
    if (!frames_.empty() && frames_.back().array) frames_.back().index = frames_.back().count++;
    return true;
  }
  bool Open(bool array) {
    Value();
    if (static_cast<int>(frames_.size()) >= limits_.maxDepth) {
      Fail(JsonError::Kind::TooDeep,
           "nested deeper than " + std::to_string(limits_.maxDepth) + " levels");
      return false;
    }
    Frame f;
    f.array = array;
    frames_.push_back(std::move(f));
    return true;
  }
  bool Close() {
    frames_.pop_back();
    return true;
  }

  void Fail(JsonError::Kind kind, std::string message) {
    error_.kind = kind;
    error_.message = std::move(message);
    // A deep path is cut after a few levels: enough to find the place, short to read.
    constexpr std::size_t kShownLevels = 6;
    std::string path;
    for (std::size_t i = 0; i < frames_.size(); ++i) {
      const Frame& f = frames_[i];
      if (i == kShownLevels) {
        path += "...";
        break;
      }
      if (f.array)
        path += "[" + std::to_string(f.index) + "]";
      else if (f.count > 0)
        path += (path.empty() ? "" : ".") + f.key;
    }
    error_.path = std::move(path);
  }

  Dom dom_;
  const JsonLimits& limits_;
  JsonError& error_;
  std::vector<Frame> frames_;
};

}  // namespace

bool BoundedJson::Parse(std::string_view text, const JsonLimits& limits, Json& out,
                        JsonError& error) {
  error = JsonError{};
  out = nullptr;
  if (text.size() > limits.maxBytes) {
    error.kind = JsonError::Kind::TooLarge;
    error.message = "larger than " + std::to_string(limits.maxBytes) + " bytes";
    return false;
  }
  Json parsed;
  LimitedSax sax(parsed, limits, error);
  const bool ok =
      Json::sax_parse(text.begin(), text.end(), &sax, nlohmann::json::input_format_t::json,
                      /*strict=*/true, limits.allowComments);
  if (!ok || error.kind != JsonError::Kind::None) {
    if (error.kind == JsonError::Kind::None) {
      error.kind = JsonError::Kind::Syntax;
      error.message = "not valid JSON";
    }
    return false;
  }
  out = std::move(parsed);
  return true;
}

}  // namespace dh
