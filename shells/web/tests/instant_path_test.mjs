// The instant-juice path played in Chromium by touch, on the page's own animation-frame loop
// with measured time, as a player would, served cross-origin isolated so that the page runs its
// build with renderer threads: one step a line of `steps`, each a tap (on a node, or on
// a design point of the running scene) and what must follow. The path grows with the game: the
// steps after the mold chooser (the juice machine, the slicing, the setting, the decorating and
// the eating) are added here as their scenes arrive.
//
//   node instant_path_test.mjs --site DIR
import { Browser, Checks, options } from './browser.mjs';

const o = options();
const b = await Browser.open(o.site, { isolated: true });
const c = new Checks();
const page = b.page;

// Waits until every node matching `selector` has stopped moving.
const settled = (selector) => page.waitForFunction((s) => {
  const nodes = window.gumdrop.query('find ' + s).nodes;
  return nodes.length > 0 && nodes.every((n) => n.actions === 0);
}, selector, { timeout: 20000, polling: 50 });

const hide = (hidden) => page.evaluate((h) => {
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);
const designPoint = (p) => page.evaluate(([x, y]) => window.gumdrop.designToWindow(x, y), p);

// A finger held on a mold grows it; the page going to the background cancels that touch, so
// lifting the finger afterwards chooses nothing.
async function holdThenHide() {
  const mold = await designPoint([165, 460]);
  await b.touch('touchStart', [mold]);
  await page.waitForFunction(() => window.gumdrop.query('find type=Sprite,tag=3').nodes[0].scale[0] > 1.19,
    null, { timeout: 10000, polling: 50 });
  await hide(true);
  await hide(false);
  await b.touch('touchEnd', [mold]);
  await page.waitForTimeout(200);  // a few frames, in which a wrongly kept touch would choose
}

// Polls a check until it holds, for at most five seconds.
async function holds(check) {
  for (const end = Date.now() + 5000; Date.now() < end; await page.waitForTimeout(50))
    if (await check()) return true;
  return false;
}

// Each step: what it is, then optionally `before` (wait for something first), what the player
// does (`tap`: on a node selector; `design`: on a design point of the running scene; `action`:
// anything else), `scene` (the scene it must lead to, waited for), `after` (wait for something
// after) and `check` (what must then hold, within five seconds). The mold chooser leads nowhere
// yet; when the juice machine arrives, the mold's step names that scene.
const setting = async (key) => (await b.query('settings')).settings[key];
const steps = [
  { what: 'the title', scene: 'PreMenu', before: () => settled('frame=bt_start.png') },
  { what: 'Start', tap: 'frame=bt_start.png', scene: 'LayerType', after: () => settled('type=MenuItem') },
  { what: 'instant juice', tap: 'frame=bt_instantjuice.png', scene: 'LayerShape',
    check: async () => await setting('gameType') === 1 },
  { what: 'a held mold let go by a trip to the background', action: holdThenHide,
    check: async () => await setting('shape') === undefined },
  { what: 'the third mold', design: [165, 460], check: async () => await setting('shape') === 3 },
];

try {
  await b.load();
  const cores = await page.evaluate(() => navigator.hardwareConcurrency);
  c.equal(await page.evaluate(() => [window.crossOriginIsolated, window.gumdrop.threads]),
    [true, Math.min(4, cores)], 'the isolated page draws with threads');
  for (const s of steps) {
    if (s.before) await s.before();
    if (s.tap) await b.tap(await b.nodeCentre(s.tap));
    if (s.design) await b.tap(await designPoint(s.design));
    if (s.action) await s.action();
    if (s.scene) await b.waitForScene(s.scene);
    if (s.after) await s.after();
    c.ok(s.check ? await holds(s.check) : true, `${s.what}${s.scene ? ': ' + s.scene : ''}`);
  }
  c.ok(await page.evaluate(() => window.gumdrop.frames > 0 && !window.gumdrop.ended), 'the game ran on its own frames');
  c.equal(b.errors(), [], 'no error on the console');
} catch (e) {
  c.ok(false, `the path played to its end (${e.stack})`);
} finally {
  await b.close();
}
c.finish();
