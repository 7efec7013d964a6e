/*
 * Stores pictures in one function-local static catalogue, built on first use. Registration appends
 * to the entry list and records the id by name; lookups go from name to id, then from id to entry.
 */
#include "platform/ui/PictureLibrary.h"

#include <deque>
#include <map>

namespace dh {

namespace {

struct Entry {
  std::string name;
  PictureDef def;
};

struct Catalogue {
  // A deque keeps every entry where it is, so Get() pointers survive later registrations.
  std::deque<Entry> entries;
  std::map<std::string, PictureId, std::less<>> byName;
};

Catalogue& Pictures() {
  static Catalogue c;
  return c;
}

}  // namespace

PictureId PictureLibrary::Register(std::string_view name, PictureDef def) {
  Catalogue& c = Pictures();
  if (auto it = c.byName.find(name); it != c.byName.end()) {
    // Overwriting in place keeps the id, and pointers already returned by Get() now show the new
    // look.
    c.entries[it->second - 1].def = std::move(def);
    return it->second;
  }
  c.entries.push_back({std::string(name), std::move(def)});
  // Taken after the push, so the first picture gets id 1, stored at index 0, and 0 stays free for
  // kNoPicture.
  PictureId id = static_cast<PictureId>(c.entries.size());
  c.byName.emplace(std::string(name), id);
  return id;
}

PictureId PictureLibrary::Find(std::string_view name) {
  const Catalogue& c = Pictures();
  auto it = c.byName.find(name);
  return it == c.byName.end() ? kNoPicture : it->second;
}

const PictureDef* PictureLibrary::Get(PictureId id) {
  const Catalogue& c = Pictures();
  if (id == kNoPicture || id > c.entries.size()) return nullptr;
  return &c.entries[id - 1].def;
}

std::string_view PictureLibrary::NameOf(PictureId id) {
  const Catalogue& c = Pictures();
  if (id == kNoPicture || id > c.entries.size()) return {};
  return c.entries[id - 1].name;
}

std::size_t PictureLibrary::Count() { return Pictures().entries.size(); }

}  // namespace dh
