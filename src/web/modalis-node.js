#!/usr/bin/env node
// Runs the WebAssembly build of MODALIS under node, as the native program
// runs:  node modalis-node.js [--out DIR] [program options]
//
// The program's drive C: is in memory and starts as the page's does (the
// current folder C:\MODALIS holds the fonts and the delivered "kvt.ini").
// A script named with --script FILE is read from the host and placed in that
// folder under its own name. With --out DIR the whole drive is copied to DIR
// when the program ends (DIR/MODALIS/... then holds every file it wrote).
// SOURCE_DATE_EPOCH and MODALIS_* pass into the program's environment.
'use strict';
const fs = require('fs');
const path = require('path');
const createModalis = require(path.join(__dirname, 'modalis-wasm.js'));

// A script as the native program reads one: at most SCRIPTLIMIT bytes (a
// device that never ends is refused, not read to the end of memory), and a
// refusal that says why in the system's words ("No such file or directory").
const SCRIPTLIMIT = 16777216;
const REASONS = {
  ENOENT: 'No such file or directory',
  EISDIR: 'Is a directory',
  ENOTDIR: 'Not a directory',
  EACCES: 'Permission denied',
  EPERM: 'Operation not permitted',
  ELOOP: 'Too many levels of symbolic links',
  ENAMETOOLONG: 'File name too long',
  EIO: 'Input/output error',
  ENXIO: 'No such device or address',
  EMFILE: 'Too many open files',
  ENOMEM: 'Cannot allocate memory',
};
function reason(e) {
  if (e && typeof e.reason === 'string') return e.reason;
  if (e && REASONS[e.code]) return REASONS[e.code];
  // node's own wording, "ECODE: what happened, syscall 'path'": what happened.
  const m = /^[A-Z]+: ([^,]+)/.exec(String(e && e.message));
  return m ? m[1].charAt(0).toUpperCase() + m[1].slice(1) : String(e && e.message);
}
function readScript(host) {
  const fd = fs.openSync(host, 'r');
  try {
    const chunks = [];
    const buf = Buffer.alloc(65536);
    let total = 0;
    for (;;) {
      const n = fs.readSync(fd, buf, 0, buf.length, null);
      if (n === 0) break;
      total += n;
      if (total > SCRIPTLIMIT) throw { reason: 'longer than ' + SCRIPTLIMIT + ' bytes, not a script' };
      chunks.push(Buffer.from(buf.subarray(0, n)));
    }
    return Buffer.concat(chunks);
  } finally {
    fs.closeSync(fd);
  }
}

const args = process.argv.slice(2);
let out = null;
const files = {};
for (let i = 0; i < args.length; i++) {
  if (args[i] === '--out' && i + 1 < args.length) {
    out = args[i + 1];
    args.splice(i, 2);
    i--;
  } else if (args[i] === '--script' && i + 1 < args.length && args[i + 1] !== '-') {
    const host = args[i + 1];
    const name = path.basename(host);
    try {
      files[name] = readScript(host);
    } catch (e) {
      process.stderr.write('modalis: cannot read the script ' + host + ': ' + reason(e) + '\n');
      process.exit(2);
    }
    args[i + 1] = name;
  }
}

const env = {};
for (const k of Object.keys(process.env))
  if (k === 'SOURCE_DATE_EPOCH' || k.startsWith('MODALIS_')) env[k] = process.env[k];
delete env.MODALIS_ROOT;

function copyOut(FS, from, to) {
  fs.mkdirSync(to, { recursive: true });
  for (const name of FS.readdir(from)) {
    if (name === '.' || name === '..') continue;
    const p = from + '/' + name;
    const st = FS.stat(p);
    if (FS.isDir(st.mode)) copyOut(FS, p, path.join(to, name));
    else if (FS.isFile(st.mode)) fs.writeFileSync(path.join(to, name), FS.readFile(p));
  }
}

const M = {
  arguments: args,
  modalisFiles: files,
  modalisEnv: env,
  modalisNoStore: true,
  print: (s) => process.stdout.write(s + '\n'),
  printErr: (s) => process.stderr.write(s + '\n'),
  onExit: (code) => {
    if (out) copyOut(M.FS, '/C', out);
    process.exitCode = code;
  },
};
createModalis(M);
