// Before the program's module loads: where its messages go, and the offline copy.
'use strict';
var Module = {
  print: function (text) { console.log(text); },
  printErr: function (text) { console.error(text); },
  // A mistake that ends the program at start-up is said, not swallowed.
  quit: function (status, error) {
    if (error && !(error.name === 'ExitStatus' && status === 0)) {
      console.error('rc4-codierung: ended with ' + status + ': ' + error);
    }
    throw error;
  }
};
if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register('sw.js').catch(function (error) {
    console.warn('no offline copy: ' + error);
  });
}
