/*
 * Boils the program file and the content folder down to two FNV-1a hashes. The running hash is
 * passed from call to call, so many files make one value, and their order matters.
 */
#include "sim/SimBuild.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "replay/StateHash.h"

namespace fs = std::filesystem;

namespace {

bool HashFile(const fs::path& path, std::uint64_t& hash) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<char> buf(1 << 20);
  // The last, partial block makes read() fail but still has a count, so it is hashed too. Ending
  // without eof means a read error.
  while (in.read(buf.data(), static_cast<std::streamsize>(buf.size())) || in.gcount() > 0)
    hash =
        SimBuild::Fnv1a(std::string_view(buf.data(), static_cast<std::size_t>(in.gcount())), hash);
  return in.eof();
}

}  // namespace

std::uint64_t SimBuild::Fnv1a(std::string_view bytes, std::uint64_t hash) {
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

std::string SimBuild::Fingerprint(const std::string& program, const std::string& contentDir) {
  std::uint64_t programHash = kFnvOffset;
  if (!HashFile(program, programHash)) return {};
  // Every file of the content folder, in name order, with its name.
  std::error_code ec;
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(contentDir, ec))
    if (e.is_regular_file()) files.push_back(e.path());
  if (ec || files.empty()) return {};
  std::sort(files.begin(), files.end());
  std::uint64_t contentHash = kFnvOffset;
  for (const fs::path& f : files) {
    contentHash = Fnv1a(fs::relative(f, contentDir).generic_string(), contentHash);
    // The zero byte ends the name: without it, file "a" holding "bc" and file "ab" holding "c"
    // would hash alike.
    contentHash = Fnv1a(std::string_view("\0", 1), contentHash);
    if (!HashFile(f, contentHash)) return {};
  }
  return "program " + StateHash::Hex(programHash) + ", content " + StateHash::Hex(contentHash);
}
