// The page as an offline app in Chromium: the first visit registers the service worker, which
// keeps every file of the site (as sw.js lists them) in the cache of the site's version; with the
// server gone and the browser offline, the page loads again under the worker and plays from the
// title to the path choice, its sounds too, with a console free of errors. The manifest names
// the icons of 192 and 512 pixels, maskable too, and the page has an icon of its own.
//
//   node offline_test.mjs --site DIR
import { Browser, Checks, options, readFileSync, join } from './browser.mjs';

const o = options();
const b = await Browser.open(o.site);
const c = new Checks();
const page = b.page;

const worker = readFileSync(join(o.site, 'sw.js'), 'utf8');
const version = /const VERSION = '([0-9a-f]+)'/.exec(worker)[1];
const listed = JSON.parse(/const FILES = (\[[\s\S]*?\n\]);/.exec(worker)[1]).map((f) => f.url);

await b.load();
await b.waitForScene('PreMenu');
const kept = await page.evaluate(async () => {
  await navigator.serviceWorker.ready;
  const names = await caches.keys();
  const cached = [];
  for (const name of names) {
    const cache = await caches.open(name);
    cached.push([name, (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1)).sort()]);
  }
  return cached;
});
c.equal(kept.map(([name]) => name), [`gumdrop-${version}`], 'one cache, of the version the build gave the site');
c.equal(kept[0] && kept[0][1], [...listed].sort(), 'the cache holds every file of the site');
for (const part of ['gumdrop.wasm', 'gumdrop-mt.wasm', 'assets/index.json', 'assets/music.mp3', 'index.html'])
  c.ok(listed.includes(part), `the worker keeps ${part}`);

const manifest = JSON.parse(readFileSync(join(o.site, 'manifest.webmanifest'), 'utf8'));
const icons = manifest.icons.map((i) => `${i.sizes} ${i.purpose}`);
c.equal(icons.sort(), ['192x192 any', '192x192 maskable', '512x512 any', '512x512 maskable'],
  'the manifest names icons of 192 and 512 pixels, maskable too');
c.ok(['fullscreen', 'standalone'].includes(manifest.display) && manifest.orientation === 'portrait',
  'the app opens full screen in portrait');
const pageIcon = await page.evaluate(() => document.querySelector('link[rel=icon]').href);
c.ok(listed.includes(new URL(pageIcon).pathname.slice(1)), 'the page has an icon, kept offline too');

// The network gone: no server, the browser offline.
b.stopServer();
await b.context.setOffline(true);
b.console.length = 0;
await b.load();
c.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'the page loaded again under the worker');
await b.waitForScene('PreMenu');
await page.waitForTimeout(1500);  // the title's buttons slide in
await b.tap([20, 20]);  // the first touch lets the page's sound start
await page.waitForTimeout(300);
await b.tap(await b.nodeCentre('frame=bt_start.png'));
await b.waitForScene('LayerType');
c.equal(await b.scene(), 'LayerType', 'offline, Start leads to the path choice');
const sounds = await page.evaluate(() => Object.keys(window.gumdrop.soundPlayed().files));
c.ok(sounds.includes('button.mp3'), `offline, the button's sound played (${sounds.join(', ')})`);
c.equal(b.errors(), [], 'no error on the console');

await b.close();
c.finish();
