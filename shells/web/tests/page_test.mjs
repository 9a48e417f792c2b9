// The page in Chromium at 640 x 960, driven by touch events between exactly the frames a driver
// script runs: the title, Start, the from-scratch button and the mold chooser it leads to; the
// canvas on screen against the headless driver's shot of the same frames; a link opening in a
// new tab without an opener; the browser's Back and Escape as the Back key; the music switch
// kept across a reload; no error on the console; and, served cross-origin isolated, the same
// picture drawn with threads.
//
//   node page_test.mjs --site DIR --gumdrop EXE --assets DIR
import { Browser, Checks, headless, comparePngs, options, mkdtempSync, rmSync, readFileSync, join, tmpdir } from './browser.mjs';

const o = options();
const b = await Browser.open(o.site);
const c = new Checks();
const page = b.page;
const soundState = () => page.evaluate(() => window.gumdrop.soundState());
const round = ([x, y]) => [Math.round(x), Math.round(y)];

try {
  await b.load('step=manual&seed=1');
  c.equal(await page.evaluate(() => [window.gumdrop.surface, window.gumdrop.presenter]),
    [{ w: 640, h: 960, csf: 1 }, '2d'], 'the surface is the window at one pixel a point');

  // The title comes after the logos (its buttons slide in); no sound may start before the
  // first touch.
  await b.step(366);
  c.equal(await b.scene(), 'PreMenu', 'the title screen after 6.1 s');
  c.equal(await soundState(), 'locked', 'no sound before the first touch');
  const asked = (await b.query('sounds')).music;
  c.ok(asked && asked.file === 'music.mp3' && asked.playing, 'the title asks for its music');

  const start = round(await b.nodeCentre('frame=bt_start.png'));
  await b.tap(start, { between: 1 });
  await b.step(1);
  c.equal(await b.scene(), 'LayerType', 'a touch on Start opens the path choice');
  c.equal(await soundState(), 'running', 'the first touch starts the sound');
  const sounds = await b.query('sounds');
  c.ok(sounds.sounds.some((s) => s.op === 'effect' && s.file === 'button.mp3'), 'Start clicks');
  // Web Audio decodes the package's MP3s: the music asked for before the touch sounds now.
  await page.waitForFunction(() => window.gumdrop.soundPlayed().music, null, { timeout: 10000 })
    .catch(() => {});
  c.equal(await page.evaluate(() => window.gumdrop.soundPlayed().music), true, 'the title music sounds');

  await b.step(51);
  const scratch = round(await b.nodeCentre('frame=bt_fromscratch.png'));
  await b.tap(scratch, { between: 1 });
  await b.step(1);
  c.equal(await b.scene(), 'LayerShape', 'from scratch opens the mold chooser');
  c.equal((await b.query('settings')).settings.gameType, 2, 'the from-scratch path is stored');
  await page.waitForFunction(() => window.gumdrop.soundPlayed().effects > 0, null, { timeout: 10000 }).catch(() => {});
  c.ok(await page.evaluate(() => window.gumdrop.soundPlayed().effects > 0), 'the buttons\' clicks sound');
  await b.step(60);
  const frame = (await b.query('scene')).frame;

  // The same frames and touches in the headless driver give the same picture.
  const dir = mkdtempSync(join(tmpdir(), 'gumdrop-web-shot-'));
  try {
    const shotFile = join(dir, 'headless.png');
    const answers = headless(o.gumdrop, o.assets, [
      'frames 366',
      `down ${start.join(' ')}`, 'frames 1', `up ${start.join(' ')}`, 'frames 1',
      'frames 51',
      `down ${scratch.join(' ')}`, 'frames 1', `up ${scratch.join(' ')}`, 'frames 1',
      'frames 60', 'scene', `shot ${shotFile}`, ''].join('\n'), ['--seed', '1', '--size', '640x960']);
    c.equal(answers[0], { scene: 'LayerShape', stack: ['LayerShape'], frame }, 'the driver reached the same frame');
    const onScreen = await page.locator('#game').screenshot();
    const diff = await comparePngs(page, onScreen, readFileSync(shotFile));
    c.ok(diff.differing === 0, `the canvas on screen equals the driver's shot (${JSON.stringify(diff)})`);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }

  // Every finger is a touch of its own, numbered from 1 with the smallest free number; the mouse
  // is touch 0. (Between the molds, where nothing is chosen.)
  const spot = (x, y) => b.toPage([x, y]).then(([px, py]) => ({ x: px, y: py }));
  const [f1, f2, f3] = [await spot(300, 660), await spot(340, 660), await spot(320, 640)];
  await page.evaluate(() => { window.gumdrop.touches.length = 0; });
  const fingers = async (type, points) => b.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  await fingers('touchStart', [{ ...f1, id: 11 }]);
  await fingers('touchStart', [{ ...f1, id: 11 }, { ...f2, id: 12 }]);
  await fingers('touchMove', [{ ...f1, id: 11 }, { ...f2, x: f2.x + 5, id: 12 }]);
  await fingers('touchEnd', []);
  await fingers('touchStart', [{ ...f3, id: 13 }]);
  await fingers('touchEnd', []);
  await page.mouse.move(f1.x, f1.y);
  await page.mouse.down();
  await page.mouse.up();
  const touches = (await page.evaluate(() => window.gumdrop.touches)).map(([phase, id]) => [phase, id]);
  // Phases: 0 began, 1 moved, 2 ended.
  c.equal([touches.filter(([p]) => p !== 1), touches.some(([p, id]) => p === 1 && id === 2)],
    [[[0, 1], [0, 2], [2, 1], [2, 2], [0, 1], [2, 1], [0, 0], [2, 0]], true],
    'each finger is a touch of its own, and the mouse is touch 0');
  await b.step(1);
  c.equal((await b.query('settings')).settings.shape, undefined, 'touches between the molds choose none');

  // The browser's Back is the game's Back key: back to the title, still on the page.
  const url = page.url();
  await page.goBack();
  await b.step(2);
  c.equal([await b.scene(), page.url()], ['PreMenu', url], 'the browser\'s Back returns to the title');
  await b.step(60);

  // Hidden, the game goes to the background and falls silent; shown again, it comes back.
  const visibility = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  // Two looping effects play, as the pouring screens' hiss does; one is stopped while away.
  const effects = (ids) => page.evaluate((ids) => ids.map((id) => window.gumdrop.sound.effectState(id)), ids);
  const loops = await page.evaluate(() => [window.gumdrop.sound.playEffect('stove.mp3', true),
    window.gumdrop.sound.playEffect('stove.mp3', true)]);
  await page.waitForFunction((ids) => ids.every((id) => window.gumdrop.sound.effectState(id) === 'playing'), loops,
    { timeout: 10000 }).catch(() => {});
  await b.query('sounds');
  await visibility(true);
  c.equal([(await b.query('sounds')).sounds.map((s) => s.op), await effects(loops),
    await page.evaluate(() => [window.gumdrop.soundPlayed().music, window.gumdrop.sound.effects.size])],
    [['music-pause', 'effects-pause'], ['held', 'held'], [false, 0]],
    'a hidden page pauses the music and every effect');
  await page.evaluate((id) => window.gumdrop.sound.stopEffect(id), loops[1]);
  await visibility(false);
  await b.step(1);
  c.equal([(await b.query('sounds')).sounds.map((s) => s.op), await effects(loops), await soundState()],
    [['music-resume', 'effects-resume'], ['playing', 'none'], 'running'],
    'shown again, it resumes them, but not the effect stopped while away');
  await page.evaluate((id) => window.gumdrop.sound.stopEffect(id), loops[0]);
  c.equal(await effects(loops), ['none', 'none'], 'the resumed effect stops by its handle');

  // A narrower window letterboxes the picture; touches still land where it shows them.
  await page.setViewportSize({ width: 480, height: 960 });
  await page.waitForFunction(() => document.getElementById('game').getBoundingClientRect().width === 480);
  c.equal(await page.evaluate(() => { const r = document.getElementById('game').getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; }),
    [0, 120, 480, 720], 'the picture keeps its shape in a narrower window');
  await page.waitForTimeout(300);  // the new surface, once the window has settled
  await b.step(1);

  // A link opens in a new tab that cannot reach back to the game.
  await b.context.route('https://play.example.org/**', (r) => r.fulfill({ contentType: 'text/html', body: '<p>store</p>' }));
  const opened = b.context.waitForEvent('page', { timeout: 10000 });
  await b.tap(round(await b.nodeCentre('file=bt_Quillmoss.png')), { between: 1 });
  await b.step(1);
  // A new player's page has the parental gate on: the link opens once its question is answered.
  const words = ['zero', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine'];
  const gateQuestion = (await b.query('find name=gateQuestion')).nodes.map((n) => n.text);
  const m = /^What is (\w+) times (\w+)\?$/.exec(gateQuestion[0] || '');
  c.ok(gateQuestion.length === 1 && m, `the parental gate asks its question (${gateQuestion})`);
  for (const digit of String(m ? words.indexOf(m[1]) * words.indexOf(m[2]) : 0)) {
    await b.tap(round(await b.nodeCentre(`name=gateKey${digit}`)), { between: 1 });
    await b.step(1);
  }
  const tab = await opened;
  await tab.waitForLoadState();
  const links = (await b.query('links')).links;
  c.equal([tab.url(), await tab.evaluate(() => window.opener)], [links[0], null], 'the link opens in a new tab without an opener');
  await tab.close();
  // Only http and https links open; anything else is refused with one line.
  let strays = 0;
  b.context.on('page', () => ++strays);
  const before = b.console.length;
  await page.evaluate(() => ['javascript:alert(1)', 'file:///etc/passwd', 'data:text/html,x', 'https://a.example/\nx']
    .forEach((u) => window.gumdrop.openLink(u)));
  await page.waitForTimeout(300);
  c.equal([strays, b.console.slice(before).filter((m) => /not opening link/.test(m.text)).length], [0, 4],
    'other links are refused');

  // The music switch, kept in the browser, survives a reload.
  await b.tap(round(await b.nodeCentre('frame=bt_Music.png')), { between: 1 });
  await b.step(1);
  c.equal((await b.query('settings')).settings.mute_music, true, 'the music switch turns the music off');
  c.ok((await b.query('sounds')).sounds.some((s) => s.op === 'music-stop'), 'the music stops');
  await b.load('step=manual&seed=1');
  await b.step(306);
  c.equal(await b.scene(), 'PreMenu', 'the title again after the reload');
  c.equal((await b.query('settings')).settings.mute_music, true, 'the music stays off after a reload');
  c.equal([(await b.query('find type=MenuItem,frame=bt_Music_off.png')).nodes.length,
    (await b.query('find frame=bt_Music.png')).nodes.length], [1, 0], 'the switch shows the music off');
  c.ok(!(await b.query('sounds')).music || !(await b.query('sounds')).music.playing, 'no music plays');

  // Escape on the title is Back there: the game ends.
  await page.keyboard.press('Escape');
  await b.step(1);
  c.equal(await page.evaluate(() => window.gumdrop.ended), true, 'Escape on the title ends the game');

  c.equal(b.errors(), [], 'no error on the console');

  // A damaged settings file in the browser is set aside, kept, and the game starts from the defaults.
  await page.evaluate(() => localStorage.setItem('gumdrop:data/settings.txt', 'bool mute_music maybe\n'));
  await b.load('step=manual&seed=1');
  await b.step(1);
  c.equal((await b.query('settings')).settings.mute_music, false, 'a damaged settings file gives the defaults');
  c.equal(await page.evaluate(() => [localStorage.getItem('gumdrop:data/settings.txt.damaged-1'),
    /^# gumdrop settings/.test(localStorage.getItem('gumdrop:data/settings.txt'))]),
  ['bool mute_music maybe\n', true], 'the damaged file is kept aside and a good one stored');
} catch (e) {
  c.ok(false, `the test ran to its end (${e.stack})`);
} finally {
  await b.close();
}

// Served cross-origin isolated, the page draws with threads, to the same bytes.
const t = await Browser.open(o.site, { isolated: true });
const dir = mkdtempSync(join(tmpdir(), 'gumdrop-web-shot-'));
try {
  await t.load('step=manual&seed=1');
  await t.step(366);
  const shotFile = join(dir, 'title.png');
  headless(o.gumdrop, o.assets, `frames 366\nshot ${shotFile}\n`, ['--seed', '1', '--size', '640x960']);
  const diff = await comparePngs(t.page, await t.page.locator('#game').screenshot(), readFileSync(shotFile));
  c.ok(await t.page.evaluate(() => window.gumdrop.threads) > 1 && diff.differing === 0,
    `with threads, the title on screen equals the driver's shot (${JSON.stringify(diff)})`);
  c.equal(t.errors(), [], 'no error on the console of the isolated page');
} catch (e) {
  c.ok(false, `the isolated page ran (${e.stack})`);
} finally {
  rmSync(dir, { recursive: true, force: true });
  await t.close();
}
c.finish();
