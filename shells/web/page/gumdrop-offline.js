// Keeps the page for playing offline: once it has loaded, registers the service worker that the
// build writes beside it (sw.js), which copies the whole site into the browser, and asks on every
// visit whether a newer build is there (offline, the question simply fails).
'use strict';
if ('serviceWorker' in navigator && window.isSecureContext) {
  window.addEventListener('load', async () => {
    let registration = null;
    try {
      registration = await navigator.serviceWorker.register('sw.js');
    } catch (e) {
      console.warn('gumdrop: no offline copy: ' + e.message);
      return;
    }
    registration.update().catch(() => {});
  });
}
