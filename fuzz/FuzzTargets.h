#pragma once
#include <cstddef>
#include <cstdint>

// The fuzz targets as plain functions: libFuzzer programs call them (scripts/fuzz.sh), and
// the normal test run replays the seed corpus and every regression input through them.
// Each returns 0; a broken promise (a crash, an escaped exception, a record outside its
// ranges) aborts.
namespace fuzz {

// The bytes as the stored save file, opened as the game opens it (AES) and as plain JSON.
int SaveFile(const std::uint8_t* data, std::size_t size);
// The bytes as a save's decrypted JSON, loaded into the progress record, whose fields must
// then all lie within their ranges.
int SaveRoot(const std::uint8_t* data, std::size_t size);
// The bytes as a save's decrypted JSON, stored as the game stores it, loaded, and then every
// save group committed, with the record as loaded and with its longest values: a commit that
// succeeds must leave a save the loader opens, a refused one the file as it was.
int SaveCommit(const std::uint8_t* data, std::size_t size);
// The first byte picks a content file (any of the run's and the menu's, in kContentFiles
// order), the rest replaces it; the loaders must either load or throw ContentError.
int Content(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
