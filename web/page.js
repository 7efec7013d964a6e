// The page around the game's canvas (put before Emscripten's own code in index.js): the
// address's query as the game's command line, the messages the page shows, and the save
// file's export and import.
if (typeof window !== 'undefined' && window.deadhaulNoWebGL2) {
  // The shell has said why; nothing more loads.
  throw new Error('Deadhaul: no WebGL 2 in this browser');
}

(function () {
  var query = new URLSearchParams(window.location.search);
  // Page-only settings: fixed-step frames and timed drawing, for measuring.
  var pageKeys = { fixedStep: true, timing: true };
  Module.deadhaulPage = {};
  Module.arguments = [];
  query.forEach(function (value, key) {
    if (pageKeys[key]) {
      Module.deadhaulPage[key] = value !== '0' && value !== 'false';
      return;
    }
    Module.arguments.push('--' + key);
    if (value !== '') Module.arguments.push(value);
  });

  var el = function (id) { return document.getElementById(id); };
  var message = el('message'), messageText = el('messageText'), banner = el('banner');

  var show = function (text) {
    messageText.textContent = text;
    message.hidden = false;
    document.body.dataset.failed = '1';
  };
  Module.deadhaulFail = show;
  Module.setStatus = function (text) {
    if (text && message.hidden === false && !Module.deadhaulStarted) messageText.textContent = text;
  };
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) { console.warn(text); };
  Module.onAbort = function (what) { show('The game stopped with an error: ' + what); };

  var bannerWhy = '';
  Module.deadhaulSavesOff = function (why) {
    // Said once per cause; a tap hides it (it covers the top of the picture).
    if (why === bannerWhy) return;
    bannerWhy = why;
    banner.textContent = 'Saves are off: this browser refused to store the game (' + why +
        '). Play on: progress lasts while this page is open. Tap to hide.';
    banner.hidden = false;
  };
  banner.addEventListener('click', function () { banner.hidden = true; });
  Module.deadhaulSavesOn = function () {
    bannerWhy = '';
    banner.hidden = true;
  };

  // Browsers start sound only after a tap; a touch's start does not count, its end does.
  var resumeSound = function () {
    var ctx = typeof AL !== 'undefined' && AL.currentCtx && AL.currentCtx.audioCtx;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  };
  ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (name) {
    document.addEventListener(name, resumeSound, true);
  });

  Module.deadhaulState = function () {
    return JSON.parse(Module.ccall('deadhaul_state', 'string', [], []));
  };

  // The game draws its first frame: the page's own messages give way to it.
  Module.postRun = [function () {
    Module.deadhaulStarted = true;
    var wait = function () {
      var s = Module.deadhaulState();
      if (s.frames > 0) {
        message.hidden = true;
        el('saveMenu').hidden = false;
        document.body.dataset.ready = '1';
      } else {
        requestAnimationFrame(wait);
      }
    };
    wait();
  }];

  // --- Export and import of the save file, byte for byte the desktop game's ---------------

  var note = function (text) { el('saveNote').textContent = text; };
  el('saveToggle').addEventListener('click', function () {
    el('savePanel').hidden = !el('savePanel').hidden;
    note('');
  });

  el('exportSave').addEventListener('click', function () {
    var path = Module.deadhaulState().savePath, bytes;
    try {
      bytes = FS.readFile(path);
    } catch (e) {
      note('There is no save yet: it is written as you play.');
      return;
    }
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = 'GameData.json';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
    note('Exported GameData.json: the desktop game opens it as it is.');
  });

  el('importSave').addEventListener('click', function () { el('importFile').click(); });
  el('importFile').addEventListener('change', function () {
    var file = this.files && this.files[0];
    this.value = '';
    if (!file) return;
    // A real save is a few hundred bytes; the game refuses more than 64 KB anyway.
    if (file.size > 65536) {
      note('That file is too large to be a save of this game. Your save is unchanged.');
      return;
    }
    var storage = Module.deadhaulStorage;
    if (!storage || !storage.mounted) {
      note('Saves are off in this browser, so a save cannot be imported.');
      return;
    }
    file.arrayBuffer().then(function (buffer) {
      var path = Module.deadhaulState().savePath;
      var folder = path.substring(0, path.lastIndexOf('/'));
      FS.mkdirTree(folder);
      FS.writeFile(folder + '/Import.json', new Uint8Array(buffer));
      var why = Module.ccall('deadhaul_import_save', 'string', [], []);
      if (why) {
        note('That file is not a save of this game (' + why + '). Your save is unchanged.');
        return;
      }
      note('Save imported; the game restarts with it…');
      Module.deadhaulPersisted = function (ok) {
        if (ok) {
          window.location.reload();
        } else {
          note('The browser refused to store the imported save; it lasts until the page closes.');
        }
      };
    });
  });
})();
