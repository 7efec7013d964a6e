#pragma once
#include <string>

namespace dh {

// Where the data folder lives when the program runs in a web page: in the browser's IndexedDB,
// through Emscripten's file system. The page's files live in memory; Persist copies what
// changed into IndexedDB in one transaction, so a refused or interrupted write keeps the
// stored copy as it was. On a desktop the folder is on disk already and these do little.
class PageStorage {
 public:
  // Mounts `folder` on IndexedDB and loads what the page stored there, then calls `ready`
  // (at once on a desktop). Storage the browser refuses leaves an empty folder in memory and
  // the saves off; the game plays all the same.
  static void Open(const std::string& folder, void (*ready)());
  // Pushes the folder's changes to IndexedDB; a push asked for while one runs follows it.
  static void Persist();
  // False while the browser refuses the storage (no IndexedDB, a quota refused): what the
  // game saves then lasts only as long as the page. Always true on a desktop.
  static bool SavesOn();
};

}  // namespace dh
