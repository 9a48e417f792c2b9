// The page as an offline app in Chromium, on a copy of the built site: the first visit registers
// the service worker, which keeps every file of the site (as sw.js lists them) in the cache of
// the site's version. A new build of the copy (one file changed, sw.js written again) does not
// reach the open page, which keeps every file of its own version, while the new worker waits;
// once no page of the old version is open the new one takes over and the old cache is gone.
// Then, with the server stopped and the browser offline, the page loads again under the worker
// and plays from the title to the path choice, its sounds too, with a console free of errors.
// The manifest names the icons of 192 and 512 pixels, maskable too, and the page has its icon.
//
//   node offline_test.mjs --site DIR --assets DIR (the baker's icons lie beside the package)
// The site is copied first: the test builds a second version of it.
import { spawnSync } from 'node:child_process';
import { appendFileSync, cpSync, existsSync } from 'node:fs';
import { dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Browser, Checks, options, readFileSync, join, mkdtempSync, rmSync, tmpdir } from './browser.mjs';

const o = options();
if (existsSync(join(o.site, 'gumdrop.wasm')) && !existsSync(join(o.site, 'sw.js'))) {
  console.log('skipped: the site has no service worker (sw.js)');
  process.exit(77);
}
const site = mkdtempSync(join(tmpdir(), 'gumdrop-site-'));
process.on('exit', () => rmSync(site, { recursive: true, force: true }));
cpSync(o.site, site, { recursive: true });

const b = await Browser.open(site);
const c = new Checks();

const worker = () => {
  const text = readFileSync(join(site, 'sw.js'), 'utf8');
  return {
    version: /const VERSION = '([0-9a-f]+)'/.exec(text)[1],
    files: JSON.parse(/const FILES = (\[[\s\S]*?\n\]);/.exec(text)[1]).map((f) => f.url),
  };
};
const caches = () => b.page.evaluate(async () => {
  const kept = [];
  for (const name of await caches.keys())
    kept.push([name, (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname.slice(1)).sort()]);
  return kept;
});
const served = (file) => b.page.evaluate(async (f) => (await fetch(f)).text(), file);
// Polls the page until its service worker registration has a waiting worker, or its caches are
// exactly `names`; false after `ms` milliseconds.
const until = (what, names = [], ms = 20000) => b.page.evaluate(async ([w, n, t]) => {
  for (const end = Date.now() + t; Date.now() < end; await new Promise((r) => setTimeout(r, 100))) {
    if (w === 'waiting' && (await navigator.serviceWorker.getRegistration()).waiting) return true;
    if (w === 'caches' && JSON.stringify((await caches.keys()).sort()) === JSON.stringify(n)) return true;
  }
  return false;
}, [what, names, ms]);

const first = worker();
await b.load();
await b.waitForScene('PreMenu');
await b.page.evaluate(() => navigator.serviceWorker.ready);
let kept = await caches();
c.equal(kept.map(([name]) => name), [`gumdrop-${first.version}`], 'one cache, of the version the build gave the site');
c.equal(kept[0] && kept[0][1], [...first.files].sort(), 'the cache holds every file of the site');
for (const part of ['gumdrop.wasm', 'gumdrop-mt.wasm', 'assets/index.json', 'assets/music.mp3', 'index.html'])
  c.ok(first.files.includes(part), `the worker keeps ${part}`);

const manifest = JSON.parse(readFileSync(join(site, 'manifest.webmanifest'), 'utf8'));
c.equal(manifest.icons.map((i) => `${i.sizes} ${i.purpose}`).sort(),
  ['192x192 any', '192x192 maskable', '512x512 any', '512x512 maskable'],
  'the manifest names icons of 192 and 512 pixels, maskable too');
c.ok(['fullscreen', 'standalone'].includes(manifest.display) && manifest.orientation === 'portrait',
  'the app opens full screen in portrait');
const pageIcon = await b.page.evaluate(() => document.querySelector('link[rel=icon]').href);
c.ok(first.files.includes(new URL(pageIcon).pathname.slice(1)), 'the page has an icon, kept offline too');

// A new build: one file changed, the worker written again by the build's own step.
const marker = '\n// the second build\n';
appendFileSync(join(site, 'gumdrop-sound.js'), marker);
const here = dirname(fileURLToPath(import.meta.url));
const made = spawnSync('cmake', [`-DSITE_DIR=${site}`, `-DPAGE_DIR=${join(here, '..', 'page')}`,
  `-DICONS_DIR=${join(dirname(o.assets), 'icons')}`, '-P', join(here, '..', 'MakeOffline.cmake')], { encoding: 'utf8' });
c.ok(made.status === 0, `the new build's worker is written ${made.stderr || ''}`);
const second = worker();
c.ok(second.version !== first.version, 'the new build has a new version');
await b.load();
c.ok(await b.page.evaluate(() => navigator.serviceWorker.controller !== null), 'the page loaded again under the worker');
c.ok(await until('waiting'), 'the new build\'s worker is installed and waits');
kept = (await caches()).map(([name]) => name).sort();
c.equal(kept, [`gumdrop-${first.version}`, `gumdrop-${second.version}`].sort(), 'the new version is copied beside the old');
c.ok(!(await served('gumdrop-sound.js')).includes(marker), 'the open page still gets the files of its own version');

// No page of the old version left (the tab leaves the site a while): the new worker takes
// over and drops the old copy.
let tookOver = false;
for (let tries = 0; tries < 5 && !tookOver; ++tries) {
  await b.page.goto('about:blank');
  await b.page.waitForTimeout(1000 * (tries + 1));
  await b.load();
  tookOver = await until('caches', [`gumdrop-${second.version}`], 3000);
}
c.ok(tookOver, 'the new version took over, and only it is kept');
await b.load();
c.ok((await served('gumdrop-sound.js')).includes(marker), 'the next visit gets the new version');

// The network gone: no server, the browser offline.
b.stopServer();
await b.context.setOffline(true);
b.console.length = 0;
await b.load();
c.ok(await b.page.evaluate(() => navigator.serviceWorker.controller !== null), 'offline, the page loaded under the worker');
await b.waitForScene('PreMenu');
await b.page.waitForTimeout(1500);  // the title's buttons slide in
await b.tap([20, 20]);  // the first touch lets the page's sound start
await b.page.waitForTimeout(300);
await b.tap(await b.nodeCentre('frame=bt_start.png'));
await b.waitForScene('LayerType');
c.equal(await b.scene(), 'LayerType', 'offline, Start leads to the path choice');
const sounds = await b.page.evaluate(() => Object.keys(window.gumdrop.soundPlayed().files));
c.ok(sounds.includes('button.mp3'), `offline, the button's sound played (${sounds.join(', ')})`);
c.equal(b.errors(), [], 'no error on the console');

await b.close();
c.finish();
