#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dh {

enum class SaveSecurity { None, Aes };

// How a root is protected. Build a fresh one for every operation on a root.
struct SaveSettings {
  std::string password;
  SaveSecurity security = SaveSecurity::Aes;
};

// Why an operation on a root or a key did not succeed.
enum class SaveStatus {
  Ok,
  Missing,      // no such root, or no such key
  BadRootName,  // root names are letters, digits, '_' and '-'
  IoError,      // the file or its folder could not be read or written
  NotRegular,   // something else than a regular file (a folder, a FIFO, a device) is there
  TooLarge,     // the file is larger than SaveStore::kMaxFileBytes
  BadBase64,    // the file is not Base64 text
  BadCipher,    // it does not decrypt: wrong password, or a damaged file (bad padding)
  NotJson,      // the decrypted text is not JSON (or not UTF-8)
  NotObject,    // the JSON is valid but not an object
  TooComplex,   // nested deeper than kMaxDepth or an object with more than kMaxKeys keys
  WrongType,    // the key holds a value of another type
  OutOfRange,   // the key holds a number too large for its type
  InUse,        // another game holds the data folder (DataFolderLock): this one does not save
};

// A short phrase for log lines and command output ("the file does not decrypt ...").
const char* Describe(SaveStatus status);

// The result of reading one key: the value, or why there is none.
template <class T>
struct SaveRead {
  std::optional<T> value;
  SaveStatus status = SaveStatus::Missing;

  explicit operator bool() const { return value.has_value(); }
  const T& operator*() const { return *value; }
  const T* operator->() const { return &*value; }
};

// The key-value save store: typed values (int, bool, list of int) under string keys in named
// roots. A root is the file <root>.json in Folder(): the root's JSON object (property order =
// order of the latest writes), UTF-8, with SaveSecurity::Aes encrypted with AES-256-CBC and
// PKCS#7 under key and IV = the first 48 bytes of PBKDF2-HMAC-SHA1(password, kSalt,
// kIterations), stored as one line of Base64.
class SaveStore {
 public:
  static constexpr unsigned char kSalt[13] = {0xcc, 0x36, 0xd0, 0x81, 0x6f, 0x97, 0x20,
                                              0x58, 0xbf, 0x15, 0x53, 0x9d, 0x38};
  static constexpr int kIterations = 1000;
  static constexpr const char* kFolderName = "SaveStore";
  // A real save is a few hundred bytes; anything past these is not one of ours.
  static constexpr std::size_t kMaxFileBytes = 64 * 1024;
  static constexpr int kMaxDepth = 8;
  static constexpr std::size_t kMaxKeys = 256;

  // Collects writes to one root; Commit makes them persistent. Keys the writer does not touch
  // keep their stored values.
  class Writer {
   public:
    Writer(Writer&&) noexcept;
    Writer& operator=(Writer&&) noexcept;
    ~Writer();

    // Ok when the root was loaded or did not exist yet. Otherwise (a stored root that cannot
    // be read) writes are dropped and Commit fails, so an unreadable save is never replaced.
    SaveStatus Status() const;
    bool Ok() const { return Status() == SaveStatus::Ok; }

    // Rewriting a key moves it to the end of the object.
    void WriteInt(std::string_view key, int value);
    void WriteBool(std::string_view key, bool value);
    void WriteIntList(std::string_view key, const std::vector<int>& values);

    // Writes a temporary file beside the root, syncs it and renames it over the old one.
    // Refused before anything is written when the result would break the loader's limits
    // (more than kMaxKeys keys, a file past kMaxFileBytes: the next start could not load it)
    // or when another game holds the data folder (DataFolderLock). On any failure (those,
    // a full disk, a file-size limit, no permission) logs one line (module "save"), removes
    // the temporary file, leaves the old file as it was, returns false.
    bool Commit();

   private:
    friend class SaveStore;
    struct State;
    explicit Writer(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
  };

  // A loaded root. Opening fails (Status() != Ok) when the root is missing or unreadable.
  class Reader {
   public:
    Reader(Reader&&) noexcept;
    Reader& operator=(Reader&&) noexcept;
    ~Reader();

    SaveStatus Status() const;
    bool Ok() const { return Status() == SaveStatus::Ok; }

    // Missing for an absent key, WrongType for another JSON type, OutOfRange for a number
    // beyond 32 bits (a list must hold only integers that fit).
    SaveRead<int> ReadInt(std::string_view key) const;
    SaveRead<bool> ReadBool(std::string_view key) const;
    SaveRead<std::vector<int>> ReadIntList(std::string_view key) const;

   private:
    friend class SaveStore;
    struct State;
    explicit Reader(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
  };

  // DataDir::Path() / kFolderName; created on the first commit.
  static std::filesystem::path Folder();
  // The file that holds `root` (which need not exist).
  static std::filesystem::path RootFile(std::string_view root);
  // True when anything is stored under the root's name, even something that is not a save
  // (opening it then says what is wrong).
  static bool RootExists(std::string_view root);

  static Writer OpenWriter(std::string_view root, const SaveSettings& settings);
  static Reader OpenReader(std::string_view root, const SaveSettings& settings);
  // The bytes a root's file holds for this JSON text under `settings`, the text taken as it
  // is (tests and fuzzing build hostile saves with it). False if encryption fails.
  static bool EncodeText(std::string_view json, const SaveSettings& settings, std::string& file);
  // A reader over a root's decrypted JSON text, checked exactly as a stored one is (tools,
  // tests and fuzzing).
  static Reader ReadText(std::string_view json);

  // The root decoded to JSON text, keys in stored order (indent < 0: one line). For tools
  // such as the program's `save show` command.
  static SaveStatus DecodeRoot(std::string_view root, const SaveSettings& settings,
                               std::string& json, int indent = -1);

  // Renames the root's file to <root>.json.corrupt, or .corrupt.1, .corrupt.2 ... when those
  // exist, so earlier copies survive. `movedTo` gets the new path. Missing if there is no file;
  // InUse while another game holds the data folder.
  static SaveStatus SetAside(std::string_view root, std::filesystem::path& movedTo);

  // Deletes the temporary files that commits of processes which died mid-commit left beside
  // the root. A commit still in progress in another process holds a lock on its file and
  // is left alone. Returns how many were removed.
  static int RemoveLeftovers(std::string_view root);
};

}  // namespace dh
