// Keeps the page for playing offline: once it has loaded, registers the service worker that the
// build writes beside it (sw.js), which copies the whole site into the browser.
'use strict';
if ('serviceWorker' in navigator && window.isSecureContext) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('gumdrop: no offline copy: ' + e.message));
  });
}
