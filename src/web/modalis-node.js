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
      files[name] = fs.readFileSync(host);
    } catch (e) {
      process.stderr.write('modalis: cannot read the script ' + host + '\n');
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
