// Drive C: of the browser build, run before the program starts.
//
// C:\ is the folder /C of the in-memory file system; the program starts in
// C:\MODALIS, which holds its fonts, preferences and help text (copied from
// the embedded program files in /modalis: the fonts and "modalis.hlp" every
// time, the delivered "kvt.ini" only when that folder has none, so saved
// preferences stay).
// In a browser /C is kept in IndexedDB, so files written there and uploaded
// files survive a reload; Module.modalisStore() writes the folder back.
//
// Options the caller may put on the module object:
//   modalisFiles  {name: string or Uint8Array} placed in C:\MODALIS before start
//   modalisEnv    {NAME: value} added to the program's environment
//   modalisNoStore  true: do not keep the drive in IndexedDB
var MODALIS_ROOT = '/C', MODALIS_HOME = '/C/MODALIS';

Module['modalisHome'] = MODALIS_HOME;
Module['modalisStored'] = false;

// One write-back at a time: a request while one runs makes one more after
// it, and every caller hears when the drive holds what it had asked to keep.
var modalisSyncing = null, modalisAgain = null;
Module['modalisStore'] = function (done) {
  if (!Module['modalisStored']) {
    if (done) done(null);
    return;
  }
  if (modalisSyncing) {
    if (!modalisAgain) modalisAgain = [];
    if (done) modalisAgain.push(done);
    return;
  }
  modalisSyncing = done ? [done] : [];
  FS.syncfs(false, function (err) {
    var waiting = modalisSyncing;
    modalisSyncing = null;
    waiting.forEach(function (f) { f(err || null); });
    if (modalisAgain) {
      var next = modalisAgain;
      modalisAgain = null;
      Module['modalisStore'](function (e) { next.forEach(function (f) { f(e); }); });
    }
  });
};

// Callbacks in preRun run last first: this one goes first in the list so
// that it runs after the embedded files are in place.
Module['preRun'] = [function () {
  function exists(p) {
    try { FS.stat(p); return true; } catch (e) { return false; }
  }
  function same(a, b) {
    if (a.length !== b.length) return false;
    for (var i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
    return true;
  }
  function prepare() {
    if (!exists(MODALIS_HOME)) FS.mkdir(MODALIS_HOME);
    FS.readdir('/modalis').forEach(function (name) {
      var from = '/modalis/' + name, to = MODALIS_HOME + '/' + name;
      if (FS.isDir(FS.stat(from).mode)) return;
      var data = FS.readFile(from);
      if (name.toLowerCase() === 'kvt.ini') {
        if (!FS.readdir(MODALIS_HOME).some(function (n) { return n.toLowerCase() === 'kvt.ini'; }))
          FS.writeFile(to, data);
      } else if (!exists(to) || !same(FS.readFile(to), data)) {
        FS.writeFile(to, data);
      }
    });
    var files = Module['modalisFiles'] || {};
    Object.keys(files).forEach(function (name) { FS.writeFile(MODALIS_HOME + '/' + name, files[name]); });
    var env = Module['modalisEnv'] || {};
    Object.keys(env).forEach(function (k) { ENV[k] = String(env[k]); });
    ENV['MODALIS_ROOT'] = MODALIS_ROOT;
    FS.chdir(MODALIS_HOME);
  }
  if (!exists(MODALIS_ROOT)) FS.mkdir(MODALIS_ROOT);
  if (typeof indexedDB !== 'undefined' && !Module['modalisNoStore']) {
    FS.mount(IDBFS, {}, MODALIS_ROOT);
    Module['modalisStored'] = true;
    addRunDependency('modalis-drive');
    FS.syncfs(true, function (err) {
      if (err) {
        // Without storage the program still runs; nothing is kept.
        Module['modalisStored'] = false;
        Module['printErr']('drive C: cannot be kept in this browser: ' + err);
      }
      prepare();
      removeRunDependency('modalis-drive');
    });
  } else {
    prepare();
  }
}].concat(Module['preRun'] || []);
