// The page with ?lang=de: the title's pictures with words in German, the same as the headless
// driver's German shot and unlike its English one; the mold chooser's caption in German, spoken
// for a new player; with voice=0 nothing is said.
//
//   node language_test.mjs --site DIR --gumdrop EXE --assets DIR
import { Browser, Checks, headless, comparePngs, options, mkdtempSync, rmSync, readFileSync, join, tmpdir } from './browser.mjs';

const o = options();
const c = new Checks();
const round = ([x, y]) => [Math.round(x), Math.round(y)];

async function toMolds(b) {
  await b.step(366);
  await b.tap(round(await b.nodeCentre('frame=bt_start.png')), { between: 1 });
  await b.step(1);
  await b.step(51);
  await b.tap(round(await b.nodeCentre('frame=bt_fromscratch.png')), { between: 1 });
  await b.step(2);
}

const dir = mkdtempSync(join(tmpdir(), 'gumdrop-web-lang-'));
const b = await Browser.open(o.site);
try {
  await b.load('step=manual&seed=1&lang=de&voice=1');
  await b.step(366);
  const onScreen = await b.page.locator('#game').screenshot();
  const german = join(dir, 'de.png'), english = join(dir, 'en.png');
  headless(o.gumdrop, o.assets, `frames 366\nshot ${german}\n`, ['--seed', '1', '--size', '640x960', '--lang', 'de']);
  headless(o.gumdrop, o.assets, `frames 366\nshot ${english}\n`, ['--seed', '1', '--size', '640x960']);
  const same = await comparePngs(b.page, onScreen, readFileSync(german));
  const other = await comparePngs(b.page, onScreen, readFileSync(english));
  c.ok(same.differing === 0, `the German title equals the driver's German shot (${JSON.stringify(same)})`);
  c.ok(other.differing > 1000, `the German title differs from the English one (${JSON.stringify(other)})`);

  await b.load('step=manual&seed=1&lang=de&voice=1');
  await toMolds(b);
  c.equal(await b.scene(), 'LayerShape', 'the mold chooser');
  const label = (await b.query('find type=Label')).nodes[0];
  c.equal(label && label.text, 'Such dir eine Form aus!', 'the caption is German');
  const voices = (await b.query('sounds')).sounds.filter((s) => s.op === 'voice').map(({ file, lang }) => ({ file, lang }));
  c.equal(voices, [{ file: 'say-choose-your-mold.mp3', lang: 'de' }], 'it is spoken once for a new player');
  c.equal((await b.query('settings')).settings.speak_captions, true, 'the voice is on for a new player');
  await b.page.waitForFunction(() => window.gumdrop.soundPlayed().voices.length > 0, null, { timeout: 10000 }).catch(() => {});
  c.equal(await b.page.evaluate(() => window.gumdrop.soundPlayed().voices), ['de/say-choose-your-mold.mp3'],
    'the page plays the German clip from its folder');
  c.equal(b.errors(), [], 'no error on the console');

  // A page left at a cooking step comes back to it; this visit starts at the title again.
  await b.page.evaluate(() => localStorage.removeItem('gumdrop:data/saved-game.txt'));
  await b.load('step=manual&seed=1&lang=de&voice=0');
  await toMolds(b);
  c.equal((await b.query('sounds')).sounds.filter((s) => s.op === 'voice'), [], 'voice=0 says nothing');
} catch (e) {
  c.ok(false, `the page ran (${e.stack})`);
} finally {
  rmSync(dir, { recursive: true, force: true });
  await b.close();
}
c.finish();
