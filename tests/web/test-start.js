// Before a test program's module loads: its arguments from the address, its output to the
// console, its end to the harness, and the link's requests recorded instead of opened.
'use strict';
window.rc4Opened = [];
window.open = function (address) {
  window.rc4Opened.push(String(address));
  return null;
};
var Module = {
  arguments: new URLSearchParams(location.search).getAll('arg'),
  // env=NAME=VALUE in the address: the program's environment.
  preRun: [function () {
    new URLSearchParams(location.search).getAll('env').forEach(function (pair) {
      var at = pair.indexOf('=');
      ENV[pair.slice(0, at)] = pair.slice(at + 1);
    });
  }],
  print: function (text) { console.log(text); },
  printErr: function (text) { console.log(text); },
  onExit: function (status) { window.rc4Exit(status); },
  // Also called, with an ExitStatus, when main() merely waits on input; onExit tells a real end.
  quit: function (status, error) {
    if (!(error && error.name === 'ExitStatus')) {
      console.log('ended by ' + error);
      window.rc4Exit(status || 1);
    }
    throw error;
  },
  onAbort: function (what) {
    console.log('aborted: ' + what);
    window.rc4Exit(134);
  }
};
