#include "platform/save/PageStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/core/Log.h"

namespace dh {

#ifdef __EMSCRIPTEN__

namespace {

void (*readyCallback)() = nullptr;

// The page's side (web/page.js) tells the player when saves go off and come back.
//
// Emscripten's IndexedDB file system (3.1.6) loses the error of a failed write: a request
// error is swallowed and the transaction committed without it, and a transaction the browser
// aborts (a refused quota) never calls back. So the page's own watch on its write
// transactions decides whether a push stored everything.
// clang-format off
EM_JS(void, PageStorageOpen, (const char* folder), {
  var path = UTF8ToString(folder);
  var state = Module.deadhaulStorage = {
    on: true, mounted: false, busy: false, again: false, path: path, current: null
  };
  var watch = function(db) {
    var open = db.transaction;
    db.transaction = function(stores, mode) {
      var t = open.apply(db, arguments);
      if (mode === "readwrite") {
        var fail = function(e) {
          var why = t.error || (e && e.target && e.target.error) ||
                    new Error("the browser did not store the save");
          if (state.current) state.current(why);
        };
        t.addEventListener("error", fail);
        t.addEventListener("abort", fail);
      }
      return t;
    };
  };
  var ready = function(error) {
    state.mounted = !error;
    if (error) {
      state.on = false;
      if (Module.deadhaulSavesOff) Module.deadhaulSavesOff(String(error.message || error));
    } else {
      watch(IDBFS.dbs[path]);
    }
    Module._PageStorageReady(state.on ? 1 : 0);
  };
  try {
    FS.mkdirTree(path);
    if (typeof indexedDB === "undefined" || !indexedDB) throw new Error("no IndexedDB here");
    FS.mount(IDBFS, {}, path);
    FS.syncfs(true, ready);
  } catch (e) {
    ready(e);
  }
});

EM_JS(void, PageStoragePersist, (), {
  var state = Module.deadhaulStorage;
  if (!state || !state.mounted) return;
  if (state.busy) { state.again = true; return; }
  state.busy = true;
  var finished = false;
  var done = function(error) {
    if (finished) return;
    finished = true;
    state.current = null;
    state.busy = false;
    var wasOn = state.on;
    state.on = !error;
    if (error && Module.deadhaulSavesOff) Module.deadhaulSavesOff(String(error.message || error.name || error));
    if (!error && !wasOn && Module.deadhaulSavesOn) Module.deadhaulSavesOn();
    if (state.again) {
      state.again = false;
      Module._PageStoragePersistAgain();
    } else if (Module.deadhaulPersisted) {
      Module.deadhaulPersisted(!error);
    }
  };
  state.current = done;
  FS.syncfs(false, done);
});

EM_JS(int, PageStorageOn, (), {
  return Module.deadhaulStorage && Module.deadhaulStorage.on ? 1 : 0;
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void PageStorageReady(int on) {
  if (!on) Log::Warning("save", "the browser refused its storage: saves are off for this page");
  if (readyCallback) readyCallback();
}

extern "C" EMSCRIPTEN_KEEPALIVE void PageStoragePersistAgain() { PageStoragePersist(); }

void PageStorage::Open(const std::string& folder, void (*ready)()) {
  readyCallback = ready;
  PageStorageOpen(folder.c_str());
}

void PageStorage::Persist() { PageStoragePersist(); }
bool PageStorage::SavesOn() { return PageStorageOn() != 0; }

#else

void PageStorage::Open(const std::string&, void (*ready)()) {
  if (ready) ready();
}
void PageStorage::Persist() {}
bool PageStorage::SavesOn() { return true; }

#endif

}  // namespace dh
