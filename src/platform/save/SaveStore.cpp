/*
 * Keeps named roots, each a JSON object in its own file under the data folder, as plain text or as
 * Base64 of an AES cipher. Reading runs through LoadRoot: file, Base64, cipher, then ParseRoot,
 * with a SaveStatus naming the step that failed. A Writer starts from what is stored, collects
 * changes in memory, and Commit sends the whole object back the other way and swaps the file in
 * one rename. A root that exists but does not load blocks its Writer's commits until SetAside
 * moves the file away. Derived keys may be shared between calls through g_kept, which holds one
 * only while a KeepKeys object lives.
 */
#include "platform/save/SaveStore.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/BoundedJson.h"
#include "platform/core/DataDir.h"
#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"
#include "platform/save/DataFolderLock.h"
#include "platform/save/PageStorage.h"

namespace dh {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr std::string_view kModule = "save";
// AES-256 takes a 32-byte key, and CBC an IV of one 16-byte block. RunCipher also uses the IV size
// as the block size when it sizes its output.
constexpr int kKeyBytes = 32;
constexpr int kIvBytes = 16;

std::string ErrnoText(int err) { return std::generic_category().message(err); }

// Root names become file names, so only ASCII letters, digits, '_' and '-' pass, 1 to 128 of them.
// With no '/' or '.', a name cannot point outside the save folder, and the ".json" and ".corrupt"
// endings cannot be mixed up with it.
bool ValidRootName(std::string_view root) {
  if (root.empty() || root.size() > 128) return false;
  for (char c : root) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// --- crypto -------------------------------------------------------------------------------

// Key then IV, wiped when it goes out of scope.
struct KeyMaterial {
  // One derivation fills all 48 bytes: 0 to 31 are the key and 32 to 47 the IV. RunCipher relies
  // on this layout.
  unsigned char bytes[kKeyBytes + kIvBytes];
  ~KeyMaterial() { OPENSSL_cleanse(bytes, sizeof bytes); }
};

// The key kept while a SaveStore::KeepKeys lives, with the password it was derived from.
struct KeptKey {
  int keepers = 0;
  bool valid = false;
  std::string password;
  KeyMaterial key;
  long long derivations = 0;

  // Overwrites before clearing: clear() only resets the length and would leave the password's
  // characters in memory. The counters are left alone, since keepers still has to match the living
  // KeepKeys objects.
  void Wipe() {
    OPENSSL_cleanse(password.data(), password.size());
    password.clear();
    OPENSSL_cleanse(key.bytes, sizeof key.bytes);
    valid = false;
  }
};
KeptKey g_kept;

// Fills `out` from the kept key when the password matches, otherwise runs PBKDF2, whose iterations
// make it slow on purpose. A new result is kept only while a KeepKeys lives, and it replaces the
// one for an earlier password, so switching between two passwords derives each time.
bool DeriveKey(const std::string& password, KeyMaterial& out) {
  // The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both
  // sides.
  if (g_kept.valid && g_kept.password.size() == password.size() &&
      CRYPTO_memcmp(g_kept.password.data(), password.data(), password.size()) == 0) {
    std::memcpy(out.bytes, g_kept.key.bytes, sizeof out.bytes);
    return true;
  }
  // Counted before the call, so a derivation that fails counts too, while a hit on the kept key
  // does not.
  ++g_kept.derivations;
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), SaveStore::kSalt,
                        sizeof SaveStore::kSalt, SaveStore::kIterations, EVP_sha1(),
                        sizeof out.bytes, out.bytes) != 1)
    return false;
  if (g_kept.keepers > 0) {
    g_kept.Wipe();
    g_kept.password = password;
    std::memcpy(g_kept.key.bytes, out.bytes, sizeof out.bytes);
    g_kept.valid = true;
  }
  return true;
}

// Frees the context on every way out of RunCipher. EVP_CIPHER_CTX_new may return null, which
// RunCipher tests for and EVP_CIPHER_CTX_free accepts.
struct CipherContext {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
};

const unsigned char* Bytes(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}
unsigned char* Bytes(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }

// AES-256-CBC with PKCS#7 padding, both ways. False when OpenSSL refuses, which on
// decryption means a bad final block: a wrong password or a damaged file.
bool RunCipher(bool encrypt, std::string_view in, const std::string& password, std::string& out) {
  KeyMaterial key;
  CipherContext c;
  if (!c.ctx || !DeriveKey(password, key)) return false;
  if (EVP_CipherInit_ex(c.ctx, EVP_aes_256_cbc(), nullptr, key.bytes, key.bytes + kKeyBytes,
                        encrypt ? 1 : 0) != 1)
    return false;
  // Padding adds 1 to 16 bytes, so one extra block is enough either way. Encrypting 100 bytes
  // makes 112 in a buffer of 116: the update writes 96 (head) and the final call 16 (tail), and
  // the resize below cuts the string to 112.
  out.resize(in.size() + kIvBytes);
  int head = 0;
  int tail = 0;
  if (EVP_CipherUpdate(c.ctx, Bytes(out), &head, Bytes(in), static_cast<int>(in.size())) != 1 ||
      EVP_CipherFinal_ex(c.ctx, Bytes(out) + head, &tail) != 1) {
    // A failed decryption may already have written part of the text, so the buffer is wiped before
    // it is emptied.
    OPENSSL_cleanse(out.data(), out.size());
    out.clear();
    return false;
  }
  out.resize(static_cast<std::size_t>(head + tail));
  return true;
}

std::string Base64Encode(std::string_view in) {
  // Four characters for every three bytes begun, and one more for the NUL that EVP_EncodeBlock
  // appends. 32 bytes need 44 characters, so the buffer has 45 and is cut back to the returned 44.
  std::string out(4 * ((in.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(Bytes(out), Bytes(in), static_cast<int>(in.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

bool IsBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

// Strict single-block Base64 (surrounding whitespace allowed, so a file that an editor or the
// openssl tool ended with a newline still opens). EVP_DecodeBlock alone accepts too much and
// counts padding as zero bytes.
bool Base64Decode(std::string_view text, std::string& out) {
  auto isSpace = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  // An empty text fails here, so an empty file reads as BadBase64. From here on there are at least
  // four characters, which the backward look for padding below depends on.
  if (text.empty() || text.size() % 4 != 0) return false;
  std::size_t pad = 0;
  while (pad < 2 && text[text.size() - 1 - pad] == '=') ++pad;
  // Only the last one or two characters may be '='. Anything else outside the alphabet, such as a
  // line break in the middle or a third '=', is refused.
  for (std::size_t i = 0; i < text.size() - pad; ++i)
    if (!IsBase64Char(text[i])) return false;
  out.resize(text.size() / 4 * 3);
  int n = EVP_DecodeBlock(Bytes(out), Bytes(text), static_cast<int>(text.size()));
  if (n < 0) return false;
  // EVP_DecodeBlock returns three bytes for each group of four, padding included. "TWE=" gives 3
  // with a pad of 1, so two bytes remain.
  out.resize(static_cast<std::size_t>(n) - pad);
  return true;
}

// --- files --------------------------------------------------------------------------------

// Missing when there is no file; IoError (logged) when it cannot be read; NotRegular for a
// folder, FIFO or device (never waited on); TooLarge past kMaxFileBytes.
SaveStatus ReadFile(const fs::path& path, std::string& out) {
  std::string error;
  // Only IoError leaves the switch and is logged; the other results are returned silently for the
  // caller to judge, as a missing file is normal on a first start.
  switch (RegularFile::Read(path, SaveStore::kMaxFileBytes, out, &error)) {
    case FileStatus::Ok:
      return SaveStatus::Ok;
    case FileStatus::Missing:
      return SaveStatus::Missing;
    case FileStatus::NotRegular:
      return SaveStatus::NotRegular;
    case FileStatus::TooLarge:
    case FileStatus::LineTooLong:
      return SaveStatus::TooLarge;
    case FileStatus::IoError:
      break;
  }
  Log::Error(kModule, "cannot read " + path.string() + ": " + error);
  return SaveStatus::IoError;
}

// A file-size limit (ulimit -f) kills a writer with SIGXFSZ by default; ignored, the write
// fails with EFBIG instead and is handled like a full disk. A handler the program installed
// itself is left in place.
void IgnoreFileSizeSignal() {
  // With a null new action, sigaction only reports the current handler and changes nothing.
  struct sigaction current {};
  if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
    std::signal(SIGXFSZ, SIG_IGN);
}

// write() may take only part of the data, so this loops until all of it is gone and retries when a
// signal interrupts. On false, errno holds the reason for the caller to report.
bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes sets no errno, so one is supplied; otherwise the log would show a
      // stale error.
      if (n == 0) errno = EIO;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Temporary file in the same folder, synced, then renamed over the target: a crash or a full
// disk leaves either the old file or the new one, never a half-written save.
bool ReplaceFile(const fs::path& target, std::string_view data, std::string_view root) {
  auto fail = [&](const std::string& step, int err) {
    Log::Error(kModule, "cannot save " + std::string(root) + " to " + target.string() + ": " +
                            step + ": " + ErrnoText(err) + "; the previous save is unchanged");
    return false;
  };
  // The same folder keeps the temporary file on the target's file system, which rename() needs.
  // RemoveLeftovers recognises files by this name pattern, so the two must change together.
  std::string temp =
      (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  // mkostemp replaces the X characters in place, so from here `temp` holds the real file name.
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return fail("cannot create a temporary file", errno);
  // Held until the rename: tells RemoveLeftovers of another process this commit is alive.
  ::flock(fd, LOCK_EX | LOCK_NB);

  // Takes errno first, because close and unlink may overwrite it before it is logged.
  auto abandon = [&](const std::string& step) {
    int err = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return fail(step, err);
  };
  if (!WriteAll(fd, data)) return abandon("write failed");
  // Must come before the rename: otherwise a crash could leave the target's name on a file whose
  // data never reached the disk.
  if (::fsync(fd) != 0) return abandon("sync failed");
  if (::rename(temp.c_str(), target.c_str()) != 0) return abandon("rename failed");
  if (::close(fd) != 0) {
    // The data was synced before the rename, so the new save is whole.
    Log::Warning(kModule, "closing " + target.string() + " failed: " + ErrnoText(errno));
  }

  // Make the rename itself durable; the data is already safe, so a failure here is not one.
  int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

// --- roots --------------------------------------------------------------------------------

// A number too large for any float (1e400) stops the library's parse outright; written as
// the largest float instead, it costs only its own key, which then reads as OutOfRange.
constexpr int kMaxOverflowRepairs = 64;

// Parses within the save limits and repairs overflowing numbers in `text` itself, so callers pass
// a string they can spare. `out` is meaningful only when the result is Ok.
SaveStatus ParseRoot(std::string& text, Json& out) {
  const JsonLimits limits{.maxBytes = SaveStore::kMaxFileBytes,
                          .maxDepth = SaveStore::kMaxDepth,
                          .maxMembers = SaveStore::kMaxKeys};
  JsonError error;
  for (int repair = 0;; ++repair) {
    if (BoundedJson::Parse(text, limits, out, error)) break;
    if (error.kind == JsonError::Kind::TooDeep || error.kind == JsonError::Kind::TooManyMembers)
      return SaveStatus::TooComplex;
    if (error.kind == JsonError::Kind::TooLarge) return SaveStatus::TooLarge;
    // Gives up on any other error, after 64 repairs, or when the reported token does not lie
    // inside the text. The last check keeps the subtraction and the replacement below within
    // bounds.
    if (error.kind != JsonError::Kind::NumberOverflow || repair == kMaxOverflowRepairs ||
        error.tokenEnd < error.token.size() || error.tokenEnd > text.size())
      return SaveStatus::NotJson;
    // In {"a":1e400} the token has 5 characters and ends at offset 10, so it starts at 5. After
    // the replacement the next round parses the text again from the beginning.
    const std::size_t start = error.tokenEnd - error.token.size();
    text.replace(start, error.token.size(),
                 text[start] == '-' ? "-1.7976931348623157e308" : "1.7976931348623157e308");
  }
  // A bare list or number is valid JSON, but it has no keys to look up.
  if (!out.is_object()) return SaveStatus::NotObject;
  return SaveStatus::Ok;
}

// The name is checked before any path is built from it. `settings` must match how the file was
// written: a plain JSON file read with Aes ends as BadBase64, since '{' is not in the alphabet.
SaveStatus LoadRoot(std::string_view root, const SaveSettings& settings, Json& out) {
  if (!ValidRootName(root)) return SaveStatus::BadRootName;
  std::string file;
  SaveStatus read = ReadFile(SaveStore::RootFile(root), file);
  if (read != SaveStatus::Ok) return read;

  std::string text;
  if (settings.security == SaveSecurity::Aes) {
    std::string cipher;
    if (!Base64Decode(file, cipher)) return SaveStatus::BadBase64;
    if (!RunCipher(false, cipher, settings.password, text)) return SaveStatus::BadCipher;
  } else {
    text = std::move(file);
  }

  SaveStatus status = ParseRoot(text, out);
  // The decrypted text is wiped whether or not it parsed; the values live on in `out`.
  if (settings.security == SaveSecurity::Aes) OPENSSL_cleanse(text.data(), text.size());
  return status;
}

// Invalid UTF-8 in a string is replaced instead of making dump() throw. An indent of -1 gives a
// single line without spaces, which Commit uses.
std::string Dump(const Json& j, int indent) {
  return j.dump(indent, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
}

// Ok with `out` set, OutOfRange for a number beyond 32 bits, WrongType for anything else
// (a fraction included). Unsigned first: reading one past INT64_MAX as signed would wrap.
SaveStatus AsInt(const Json& v, int& out) {
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    // 2147483647 still fits, 2147483648 is OutOfRange. Negative numbers go on to the signed
    // branch, as do values put in by WriteInt before they are saved.
    if (u > static_cast<std::uint64_t>(INT_MAX)) return SaveStatus::OutOfRange;
    out = static_cast<int>(u);
    return SaveStatus::Ok;
  }
  if (v.is_number_integer()) {
    auto i = v.get<std::int64_t>();
    if (i < INT_MIN || i > INT_MAX) return SaveStatus::OutOfRange;
    out = static_cast<int>(i);
    return SaveStatus::Ok;
  }
  if (v.is_number_float()) {
    // No float is ever accepted as an int: 2.5 and 3.0 are WrongType, and 3e9 is OutOfRange.
    // Numbers that ParseRoot clamped to the largest double end up here as well.
    double d = v.get<double>();
    if (std::isfinite(d) && std::fabs(d) > static_cast<double>(INT_MAX))
      return SaveStatus::OutOfRange;
  }
  return SaveStatus::WrongType;
}

// Names the other process when the lock file holds a usable id; Holder returns 0 otherwise and the
// text goes without it.
std::string InUseText() {
  const long pid = DataFolderLock::Holder();
  return "the data folder " + DataDir::Path().string() + " is in use by another game" +
         (pid > 0 ? " (process " + std::to_string(pid) + ")" : std::string());
}

}  // namespace

// Returns string literals, so the caller frees nothing. A new SaveStatus needs its case here, or
// it is described as "unknown".
const char* Describe(SaveStatus status) {
  switch (status) {
    case SaveStatus::Ok:
      return "ok";
    case SaveStatus::Missing:
      return "not found";
    case SaveStatus::BadRootName:
      return "the root name is not valid";
    case SaveStatus::IoError:
      return "the file could not be read or written";
    case SaveStatus::NotRegular:
      return "it is not a regular file";
    case SaveStatus::TooLarge:
      return "the file is larger than the 64 KB a save may have";
    case SaveStatus::BadBase64:
      return "the file is not Base64 text";
    case SaveStatus::BadCipher:
      return "the file does not decrypt (wrong password or damaged file)";
    case SaveStatus::NotJson:
      return "the decrypted text is not JSON";
    case SaveStatus::NotObject:
      return "the decrypted JSON is not an object";
    case SaveStatus::TooComplex:
      return "the decrypted JSON is nested too deeply or has too many keys";
    case SaveStatus::WrongType:
      return "the value has the wrong type";
    case SaveStatus::OutOfRange:
      return "the number is too large for its type";
    case SaveStatus::InUse:
      return "the data folder is in use by another game";
  }
  return "unknown";
}

// --- Writer -------------------------------------------------------------------------------

struct SaveStore::Writer::State {
  std::string root;
  SaveSettings settings;
  SaveStatus status = SaveStatus::Ok;
  Json object = Json::object();

  // Does nothing once the stored root has failed to load. The key is erased first, so a rewritten
  // one moves to the end of the insertion-ordered object: writing "a" into {a, b} leaves {b, a}.
  void Put(std::string_view key, Json value) {
    if (status != SaveStatus::Ok) return;
    std::string k(key);
    object.erase(k);
    object[k] = std::move(value);
  }
};

namespace {

// What the next start's loader would say of this text, checked before anything is written: a
// commit never leaves a save behind that the game then refuses and replaces.
bool Loadable(const std::string& root, const Json& object, const std::string& text) {
  // Checked ahead of the parse so that the log can give the actual number of keys.
  if (object.size() > SaveStore::kMaxKeys) {
    Log::Error(kModule, root + " not saved: it would hold " + std::to_string(object.size()) +
                            " keys, more than the " + std::to_string(SaveStore::kMaxKeys) +
                            " a save may have; the previous save is unchanged");
    return false;
  }
  // ParseRoot may rewrite its input, and the caller still has to store `text` unchanged.
  std::string copy = text;
  Json reread;
  const SaveStatus status = ParseRoot(copy, reread);
  if (status == SaveStatus::Ok) return true;
  Log::Error(kModule, root + " not saved: it would not load again (" + Describe(status) +
                          "); the previous save is unchanged");
  return false;
}

}  // namespace

// The special members are defined here because State is complete only in this file, and unique_ptr
// needs the full type to delete it.
SaveStore::Writer::Writer(std::unique_ptr<State> state) : state_(std::move(state)) {}
SaveStore::Writer::Writer(Writer&&) noexcept = default;
SaveStore::Writer& SaveStore::Writer::operator=(Writer&&) noexcept = default;
SaveStore::Writer::~Writer() = default;

// A moved-from Writer has no state: it reports IoError, ignores writes and fails to commit.
SaveStatus SaveStore::Writer::Status() const {
  return state_ ? state_->status : SaveStatus::IoError;
}

void SaveStore::Writer::WriteInt(std::string_view key, int value) {
  if (state_) state_->Put(key, value);
}
void SaveStore::Writer::WriteBool(std::string_view key, bool value) {
  if (state_) state_->Put(key, value);
}
void SaveStore::Writer::WriteIntList(std::string_view key, const std::vector<int>& values) {
  if (state_) state_->Put(key, Json(values));
}

// Runs every check before touching the disk, so a refusal leaves the stored file as it was. The
// state is not used up: more values can be written and committed again afterwards.
bool SaveStore::Writer::Commit() {
  if (!state_) return false;
  const State& s = *state_;
  if (s.status != SaveStatus::Ok) {
    Log::Error(kModule, s.root + " not saved: the stored root cannot be used (" +
                            Describe(s.status) + "); it is left as it was");
    return false;
  }
  // Only InUse stops the save. Where no lock can be had (Unavailable), the commit goes ahead
  // without one.
  if (DataFolderLock::Acquire() == DataFolderLock::State::InUse) {
    Log::Error(kModule, s.root + " not saved: " + InUseText() + "; the save is left to it");
    return false;
  }
  std::string payload = Dump(s.object, -1);
  if (!Loadable(s.root, s.object, payload)) return false;
  if (s.settings.security == SaveSecurity::Aes) {
    std::string cipher;
    if (!RunCipher(true, payload, s.settings.password, cipher)) {
      Log::Error(kModule, s.root + " not saved: encryption failed");
      return false;
    }
    payload = Base64Encode(cipher);
  }
  // Loadable measured the JSON, but encryption and Base64 make it about a third larger. At the 64
  // KB that Describe states, an encrypted save can hold at most 49151 bytes of JSON: padded to
  // 49152, they encode to exactly 65536.
  if (payload.size() > kMaxFileBytes) {
    Log::Error(kModule, s.root + " not saved: the file would have " +
                            std::to_string(payload.size()) + " bytes, more than the " +
                            std::to_string(kMaxFileBytes / 1024) +
                            " KB a save may have; the previous save is unchanged");
    return false;
  }
  // Must precede the first write, or exceeding a file-size limit would end the process instead of
  // failing the commit.
  IgnoreFileSizeSignal();
  std::error_code ec;
  fs::path folder = DataDir::Folder(kFolderName, ec);
  if (ec) {
    Log::Error(kModule, "cannot save " + s.root + ": the folder " + Folder().string() +
                            " cannot be created: " + ec.message());
    return false;
  }
  if (!ReplaceFile(folder / (s.root + ".json"), payload, s.root)) return false;
  // In a browser the folder lives in memory until it is pushed to IndexedDB.
  PageStorage::Persist();
  return true;
}

// --- Reader -------------------------------------------------------------------------------

struct SaveStore::Reader::State {
  SaveStatus status = SaveStatus::Missing;
  Json object;

  // The key's value, or null with `why` set.
  const Json* Find(std::string_view key, SaveStatus& why) const {
    // A root that did not load gives its own status for every key, so a caller can tell a damaged
    // file from an absent key.
    if (status != SaveStatus::Ok) {
      why = status;
      return nullptr;
    }
    auto it = object.find(std::string(key));
    if (it == object.end()) {
      why = SaveStatus::Missing;
      return nullptr;
    }
    return &*it;
  }
};

SaveStore::Reader::Reader(std::unique_ptr<State> state) : state_(std::move(state)) {}
SaveStore::Reader::Reader(Reader&&) noexcept = default;
SaveStore::Reader& SaveStore::Reader::operator=(Reader&&) noexcept = default;
SaveStore::Reader::~Reader() = default;

SaveStatus SaveStore::Reader::Status() const {
  return state_ ? state_->status : SaveStatus::IoError;
}

SaveRead<int> SaveStore::Reader::ReadInt(std::string_view key) const {
  SaveRead<int> r;
  if (!state_) return r;
  const Json* v = state_->Find(key, r.status);
  if (!v) return r;
  int i = 0;
  r.status = AsInt(*v, i);
  if (r.status == SaveStatus::Ok) r.value = i;
  return r;
}

SaveRead<bool> SaveStore::Reader::ReadBool(std::string_view key) const {
  SaveRead<bool> r;
  if (!state_) return r;
  const Json* v = state_->Find(key, r.status);
  if (!v) return r;
  // Only a JSON true or false counts; the number 1 or the text "true" is WrongType.
  if (v->is_boolean()) r.value = v->get<bool>();
  r.status = r.value ? SaveStatus::Ok : SaveStatus::WrongType;
  return r;
}

// All or nothing: the first bad element ends the read with its own status and no value. [1, 2.5]
// gives WrongType, [1, 3000000000] OutOfRange, and an empty list is Ok.
SaveRead<std::vector<int>> SaveStore::Reader::ReadIntList(std::string_view key) const {
  SaveRead<std::vector<int>> r;
  if (!state_) return r;
  const Json* v = state_->Find(key, r.status);
  if (!v) return r;
  r.status = SaveStatus::WrongType;
  if (!v->is_array()) return r;
  std::vector<int> list;
  list.reserve(v->size());
  for (const Json& item : *v) {
    int i = 0;
    r.status = AsInt(item, i);
    if (r.status != SaveStatus::Ok) return r;
    list.push_back(i);
  }
  r.value = std::move(list);
  r.status = SaveStatus::Ok;
  return r;
}

// --- SaveStore ----------------------------------------------------------------------------

fs::path SaveStore::Folder() { return DataDir::Path() / kFolderName; }

// Does not check the name. LoadRoot, RootExists and SetAside do so before calling it, and Commit
// relies on OpenWriter having recorded BadRootName.
fs::path SaveStore::RootFile(std::string_view root) {
  return Folder() / (std::string(root) + ".json");
}

bool SaveStore::RootExists(std::string_view root) {
  if (!ValidRootName(root)) return false;
  std::error_code ec;
  // Looks at the entry itself and not at what a link points to, so a dangling link still counts as
  // existing.
  return fs::exists(fs::symlink_status(RootFile(root), ec));
}

// Loads the stored object so that keys the caller does not write survive the commit. A missing
// root starts empty. Since the file is read only here, whatever is committed to the root after
// this call is not in the Writer and gets replaced by its commit.
SaveStore::Writer SaveStore::OpenWriter(std::string_view root, const SaveSettings& settings) {
  auto state = std::make_unique<Writer::State>();
  state->root = std::string(root);
  state->settings = settings;
  Json stored;
  SaveStatus loaded = LoadRoot(root, settings, stored);
  if (loaded == SaveStatus::Ok)
    state->object = std::move(stored);
  else if (loaded != SaveStatus::Missing)
    state->status = loaded;  // an unreadable root: refuse to replace it
  return Writer(std::move(state));
}

// The Reader holds a copy of the object as it was at this moment; later commits do not show in it.
SaveStore::Reader SaveStore::OpenReader(std::string_view root, const SaveSettings& settings) {
  auto state = std::make_unique<Reader::State>();
  state->status = LoadRoot(root, settings, state->object);
  return Reader(std::move(state));
}

// Produces a file's content without writing one. The text is not checked to be JSON, and `file`
// stays untouched when encryption fails.
bool SaveStore::EncodeText(std::string_view json, const SaveSettings& settings, std::string& file) {
  if (settings.security != SaveSecurity::Aes) {
    file = std::string(json);
    return true;
  }
  std::string cipher;
  if (!RunCipher(true, json, settings.password, cipher)) return false;
  file = Base64Encode(cipher);
  return true;
}

// Takes JSON that is already decrypted and applies the same limits and number repairs as a stored
// root.
SaveStore::Reader SaveStore::ReadText(std::string_view json) {
  auto state = std::make_unique<Reader::State>();
  std::string text(json);
  state->status = ParseRoot(text, state->object);
  return Reader(std::move(state));
}

// `json` is set only on Ok. The text is written anew from the parsed object, so its spacing
// follows `indent` and not the file.
SaveStatus SaveStore::DecodeRoot(std::string_view root, const SaveSettings& settings,
                                 std::string& json, int indent) {
  Json object;
  SaveStatus status = LoadRoot(root, settings, object);
  if (status == SaveStatus::Ok) json = Dump(object, indent);
  return status;
}

// Renames the root's file so that the next OpenWriter finds it Missing and can start afresh, while
// the old content stays on disk. `movedTo` is set only on Ok.
SaveStatus SaveStore::SetAside(std::string_view root, fs::path& movedTo) {
  if (!ValidRootName(root)) return SaveStatus::BadRootName;
  const fs::path file = RootFile(root);
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(file, ec))) return SaveStatus::Missing;
  if (DataFolderLock::Acquire() == DataFolderLock::State::InUse) {
    Log::Error(kModule, "cannot move " + file.string() + " aside: " + InUseText());
    return SaveStatus::InUse;
  }
  for (int n = 0; n < 100000; ++n) {
    fs::path candidate = file;
    // The first free name wins: hero.json.corrupt, then hero.json.corrupt.1, hero.json.corrupt.2
    // and so on.
    candidate += n == 0 ? std::string(".corrupt") : ".corrupt." + std::to_string(n);
    // rename() would silently replace an existing file, so names already taken by earlier copies
    // are skipped.
    if (fs::exists(fs::symlink_status(candidate, ec))) continue;
    fs::rename(file, candidate, ec);
    if (ec) {
      Log::Error(kModule, "cannot move " + file.string() + " aside: " + ec.message());
      return SaveStatus::IoError;
    }
    movedTo = candidate;
    PageStorage::Persist();
    return SaveStatus::Ok;
  }
  Log::Error(kModule, "cannot move " + file.string() + " aside: too many earlier copies");
  return SaveStatus::IoError;
}

int SaveStore::RemoveLeftovers(std::string_view root) {
  if (!ValidRootName(root)) return 0;
  // The names ReplaceFile gives its temporary files: ".<root>.json." and six characters.
  const std::string prefix = "." + std::string(root) + ".json.";
  // A folder that does not exist sets `ec`, and the loop then ends before its first round with
  // nothing removed.
  std::error_code ec;
  int removed = 0;
  for (fs::directory_iterator it(Folder(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // For root "hero" the prefix ".hero.json." has 11 characters, so only names of exactly 17
    // match.
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    // Does not follow a link or wait on a FIFO that happens to have such a name; whatever cannot
    // be opened is passed over.
    int fd = ::open(it->path().c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // Only a regular file nobody holds a lock on: a live commit keeps its lock until renamed.
    bool stale =
        ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    // Unlinked while this process still holds the lock; the close after it releases the lock.
    if (stale && ::unlink(it->path().c_str()) == 0) ++removed;
    ::close(fd);
  }
  if (removed > 0)
    Log::Write(
        LogLevel::Info, kModule,
        "removed " + std::to_string(removed) + " temporary file(s) left by an interrupted save");
  return removed;
}

// Derives nothing itself: the first DeriveKey that follows fills the kept key.
SaveStore::KeepKeys::KeepKeys() { ++g_kept.keepers; }

// Keepers may overlap or nest; the key and password are wiped when the last one goes.
SaveStore::KeepKeys::~KeepKeys() {
  if (--g_kept.keepers == 0) g_kept.Wipe();
}

long long SaveStore::KeyDerivations() { return g_kept.derivations; }

}  // namespace dh
