// The instant-juice path played in Chromium by touch, on the page's own animation-frame loop
// with measured time, as a player would, served cross-origin isolated so that the page runs its
// build with renderer threads: one step a line of `steps`, each a tap (on a node, or on a design
// point of the running scene) or a held finger, and what must follow, from the title through the
// juice machine, the stick, the timer, the unmolding and the decorating to a bite of the candy.
// Each step must also leave the console free of errors.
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
// does (`tap`: on a node selector; `design`: on a design point of the running scene; `hold`: a
// finger down on a design point until `scene` is running, then lifted; `action`: anything else),
// `scene` (the scene it must lead to, waited for), `after` (wait for something after) and `check`
// (what must then hold, within five seconds). The design points and waits are those of the
// demos' scripts for the same screens.
const setting = async (key) => (await b.query('settings')).settings[key];
const found = async (selector) => (await b.query('find ' + selector)).nodes;
const played = async (file) => (await page.evaluate(() => window.gumdrop.soundPlayed().files))[file] || 0;
const rtpixel = async (selector, x, y) => (await b.query(`rtpixel ${selector} ${x} ${y}`)).rgba;
// The candy of flavor 1 in mold 3, as the headless driver draws it on the eating canvas.
const candy = [154, 0, 61, 235];
let stamps = 0;
const steps = [
  { what: 'the title', scene: 'PreMenu', before: () => settled('frame=bt_start.png') },
  { what: 'Start', tap: 'frame=bt_start.png', scene: 'LayerType', after: () => settled('type=MenuItem') },
  { what: 'instant juice', tap: 'frame=bt_instantjuice.png', scene: 'LayerShape',
    check: async () => await setting('gameType') === 1 },
  { what: 'a held mold let go by a trip to the background', action: holdThenHide,
    check: async () => await setting('shape') === undefined },
  { what: 'the third mold', design: [165, 460], scene: 'LayerMachine', check: async () => await setting('shape') === 3 },
  // The mold fills while the juice button is held and goes to the stick choice once full.
  { what: 'the juice button held until the mold is full', hold: [320, 706], scene: 'LayerStick',
    check: async () => await setting('flavor') === 1 },
  { what: 'the third stick', design: [320, 644], after: () => settled('tag=3,type=Sprite'),
    check: async () => (await found('tag=3,type=Sprite'))[0].pos[0] === 240 && (await found('name=nextItem'))[0].pos[0] === 560 },
  { what: 'Next', tap: 'name=nextItem', scene: 'LayerTimer', check: async () => await setting('stick') === 3 },
  { what: 'the candy set', scene: 'LayerPopout', check: async () => await played('timer.mp3') > 0 },
  { what: 'the candy out of its mold', scene: 'LayerLollipop' },
  { what: 'the candy dispenser', before: () => settled('frame=dis2.png,type=MenuItem'), tap: 'frame=dis2.png,type=MenuItem',
    check: async () => (await found('name=chooser')).length === 1 },
  { what: 'a candy topping chosen', tap: 'frame=tc1.png', check: async () => (await found('name=chooser')).length === 0 },
  { what: 'a candy stamped', before: async () => { stamps = await played('toppingapply.mp3'); }, design: [250, 520],
    check: async () => (await found('frame=tc1.png')).length === 1 && await played('toppingapply.mp3') > stamps },
  { what: 'Done', tap: 'frame=bt_Done.png', scene: 'LayerEat',
    check: async () => JSON.stringify(await rtpixel('name=biteCanvas', 320, 320)) === JSON.stringify(candy) },
  { what: 'a bite', design: [320, 500],
    check: async () => (await rtpixel('name=biteCanvas', 320, 500))[3] === 0 && await played('eat.mp3') > 0 &&
      JSON.stringify(await rtpixel('name=biteCanvas', 320, 320)) === JSON.stringify(candy) },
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
    if (s.hold) await b.touch('touchStart', [await designPoint(s.hold)]);
    if (s.action) await s.action();
    if (s.scene) await b.waitForScene(s.scene);
    if (s.hold) await b.touch('touchEnd', []);
    if (s.after) await s.after();
    const held = s.check ? await holds(s.check) : true;
    c.ok(held && b.errors().length === 0, `${s.what}${s.scene ? ': ' + s.scene : ''}${held ? '' : ' (its check failed)'}`);
  }
  c.ok(await page.evaluate(() => window.gumdrop.frames > 0 && !window.gumdrop.ended), 'the game ran on its own frames');
  c.equal(b.errors(), [], 'no error on the console');
} catch (e) {
  c.ok(false, `the path played to its end (${e.stack})`);
} finally {
  await b.close();
}
c.finish();
