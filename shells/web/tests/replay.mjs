// A driver script played in the page and in the headless driver, the two compared: the page,
// stepped frame by frame (step=manual), takes the script's input as real touch events, the
// Escape key and visibility changes, and answers its queries through the test hook; every input
// is written down as the window points the page was touched at, and the headless driver then
// plays that same record. Every answer must be the same in both, and every `shot` the same
// picture, pixel for pixel, as the canvas on screen.
//
//   node replay.mjs --site DIR --gumdrop EXE --assets DIR --script A.gd[,B.gd...]
//                   [--shots DIR] [--record FILE] [--loops A.mp3,...] [--isolated 1] [--seed N]
//
// Several scripts are played one after the other, as one. --shots keeps the page's pictures
// under the names the script gives them; --record writes the script the driver played; --loops
// names looping effects that Web Audio must have played and that must all have been stopped by
// the end. The window is taller than the 640 x 960 surface, so
// that touches the scripts put below or above the design space (the slicing's) land on the
// page's bars, as a finger beside a letterboxed picture does.
import { Browser, Checks, headless, comparePngs, options, mkdtempSync, rmSync, readFileSync, writeFileSync, join, tmpdir } from './browser.mjs';
import { basename, dirname, resolve } from 'node:path';
import { mkdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const queries = new Set(['scene', 'tree', 'find', 'held', 'settings', 'sounds', 'log', 'links', 'pixel', 'dpixel', 'rtpixel']);
const phases = { down: 'touchStart', move: 'touchMove', up: 'touchEnd', cancel: 'touchCancel' };

// The script's lines as words, comments and blank lines left out.
export function parse(text) {
  return text.split('\n').map((l) => l.replace(/#.*/, '').trim()).filter(Boolean).map((l) => l.split(/\s+/));
}

// The scripts' commands, one after the other, each with where it came from; `include FILE`
// (relative to the including script's folder) brings in that script's commands, as the driver does.
export function scriptLines(files, including = []) {
  return files.flatMap((file) => {
    if (including.includes(resolve(file))) throw new Error(`${file}: an include loop`);
    return parse(readFileSync(file, 'utf8')).flatMap((w, i) => (w[0] === 'include'
      ? scriptLines([join(dirname(file), w.slice(1).join(' '))], [...including, resolve(file)])
      : [[w, `${file}, command ${i + 1}`]]));
  });
}

// timed: every frame is run on its own and its time kept under the scene it ran (`frameTimes`,
// scene class -> milliseconds), the frame shown only at the end of each `frames`; shots are not
// taken then.
export class Replay {
  constructor(b, { timed = false } = {}) {
    this.b = b;
    this.timed = timed;
    this.record = [];   // the script as the headless driver is to play it
    this.answers = [];  // the page's answers, in order
    this.shots = [];    // [name, the canvas as PNG]
    this.fingers = new Map();  // the script's finger -> [the page's finger id, window point]
    this.frameTimes = {};
  }

  async frames(n) {
    if (n > 0 && this.timed) {
      const times = await this.b.page.evaluate((k) => {
        const g = window.gumdrop;
        const out = [];
        for (let i = 0; i < k; ++i) {
          const t = performance.now();
          const going = g.runFrame();
          out.push([g.query('scene').scene, performance.now() - t]);
          if (!going) break;
        }
        g.present();
        return out;
      }, n);
      for (const [scene, ms] of times) (this.frameTimes[scene] = this.frameTimes[scene] || []).push(ms);
    } else if (n > 0) {
      await this.b.step(n);
    }
    this.record.push(`frames ${n}`);
  }

  // Plays the lines until their end, a `quit` or the game's own end.
  async play(lines, afterEach = async () => {}) {
    for (const [words, where] of lines) {
      if (words[0] === 'quit') break;
      await this.command(words, where);
      const ended = await this.b.page.evaluate(() => window.gumdrop.ended);
      await afterEach();
      if (ended) break;
    }
  }

  async design(x, y) {
    return this.b.page.evaluate(([a, b]) => window.gumdrop.designToWindow(a, b), [x, y]);
  }

  // One finger's touch event, sent as a touch screen sends it; the record takes the touches the
  // game was given, as the page gave them: a touch screen sends no move to where the finger
  // already is, numbers its fingers itself (from 1, the smallest free) and lifts a finger where
  // it last was, so a finger lifted elsewhere moves there first.
  async touch(phase, point, finger = '0') {
    let entry = this.fingers.get(finger);
    if (phase === 'down') {
      if (entry) throw new Error(`finger ${finger} is already down`);
      const used = new Set([...this.fingers.values()].map(([id]) => id));
      let id = 1;
      while (used.has(id)) ++id;
      entry = [id, point];
      this.fingers.set(finger, entry);
    } else if (!entry) {
      throw new Error(`finger ${finger} is not down`);
    }
    const lifted = phase === 'up' || phase === 'cancel';
    if (lifted && (entry[1][0] !== point[0] || entry[1][1] !== point[1])) await this.touch('move', point, finger);
    entry[1] = point;
    if (lifted) this.fingers.delete(finger);
    // The points still down after the event.
    const points = [];
    for (const [id, p] of this.fingers.values()) {
      const [x, y] = await this.b.toPage(p);
      points.push({ x, y, id, radiusX: 1, radiusY: 1, force: 1 });
    }
    await this.b.cdp.send('Input.dispatchTouchEvent', { type: phases[phase], touchPoints: points });
    const given = await this.b.page.evaluate(() => window.gumdrop.touches.splice(0));
    for (const [p, id, x, y] of given) this.record.push(`${Object.keys(phases)[p]} ${x} ${y} ${id}`);
  }

  async tap(point) {
    await this.touch('down', point);
    await this.frames(1);
    await this.touch('up', point);
  }

  async visibility(hidden) {
    await this.b.page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    this.record.push(hidden ? 'background' : 'foreground');
  }

  async command(words, where) {
    const [op, ...args] = words;
    const num = (i) => {
      const v = Number(args[i]);
      if (args[i] === undefined || !Number.isFinite(v)) throw new Error(`${where}: ${op} wants a number as word ${i + 2}`);
      return v;
    };
    if (op === 'frames') return this.frames(num(0));
    if (op === 'wait') return this.frames(Math.round(num(0) * 60));
    if (op in phases) return this.touch(op, [num(0), num(1)], args[2]);
    if (op.startsWith('d') && op.slice(1) in phases) return this.touch(op.slice(1), await this.design(num(0), num(1)), args[2]);
    if (op === 'tap') return this.tap([num(0), num(1)]);
    if (op === 'dtap') return this.tap(await this.design(num(0), num(1)));
    if (op === 'drag') {
      const [x1, y1, x2, y2, n] = [0, 1, 2, 3, 4].map(num);
      await this.touch('down', await this.design(x1, y1));
      for (let i = 1; i <= n; ++i) {
        await this.touch('move', await this.design(x1 + (x2 - x1) * i / n, y1 + (y2 - y1) * i / n));
        await this.frames(1);
      }
      return this.touch('up', await this.design(x2, y2));
    }
    if (op === 'tapnode') return this.tap(await this.b.nodeCentre(args.join(' ')));
    // Finger 0 held on a node, or lifted on it, as the driver's downnode and upnode do.
    if (op === 'downnode' || op === 'upnode') return this.touch(op.slice(0, -4), await this.b.nodeCentre(args.join(' ')));
    if (op === 'back') {
      await this.b.page.keyboard.press('Escape');
      this.record.push('back');
      return;
    }
    if (op === 'background' || op === 'foreground') return this.visibility(op === 'background');
    if (op === 'hold') return;
    if (op === 'shot' && this.timed) return;
    if (op === 'shot') {
      this.shots.push([basename(args[0] || `shot-${this.shots.length + 1}.png`), await this.b.page.locator('#game').screenshot()]);
      this.record.push(`shot ${this.shots.length}`);
      return;
    }
    if (queries.has(op)) {
      this.answers.push(await this.b.query(words.join(' ')));
      this.record.push(words.join(' '));
      return;
    }
    throw new Error(`${where}: the page does not replay '${op}'`);
  }
}

async function main() {
  const o = options();
  if (!o.script) {
    console.error('usage: replay.mjs --site DIR --gumdrop EXE --assets DIR --script A.gd[,B.gd...] [--shots DIR] [--record FILE] [--loops A.mp3,...] [--isolated 1] [--seed N]');
    process.exit(2);
  }
  const lines = scriptLines(o.script.split(','));
  const seed = o.seed || '1';
  const b = await Browser.open(o.site, { width: 640, height: 1200, isolated: o.isolated === '1' });
  const c = new Checks();
  const r = new Replay(b);
  const dir = mkdtempSync(join(tmpdir(), 'gumdrop-replay-'));
  try {
    await b.load(`step=manual&seed=${seed}&size=640x960&csf=1`);
    const started = Date.now();
    const heard = new Set();  // the looping effects Web Audio played
    // A command the page cannot play ends the playing; what was played is still compared, which
    // tells whether the driver would have gone the same way.
    try {
      await r.play(lines, async () => {
        (await b.page.evaluate(() => window.gumdrop.soundPlayed().loops)).forEach((l) => heard.add(l));
      });
    } catch (e) {
      c.ok(false, `the script played to its end in the page (${e.message})`);
    }
    if (o.record) writeFileSync(o.record, r.record.join('\n') + '\n');
    const pageSeconds = (Date.now() - started) / 1000;
    // The driver's shots go where the comparison finds them.
    // The page is a player's shell, with the parental gate on for a new player; so is the driver here.
    const script = ['set parental_gate bool true',
      ...r.record.map((l) => (l.startsWith('shot ') ? `shot ${join(dir, l.slice(5) + '.png')}` : l))];
    const t = Date.now();
    const driver = headless(o.gumdrop, o.assets, script.join('\n') + '\n', ['--seed', seed, '--size', '640x960']);
    const threads = await b.page.evaluate(() => window.gumdrop.threads);
    console.log(`played ${r.record.length} commands: ${pageSeconds.toFixed(1)} s in the page (${threads} drawing threads), ` +
      `${((Date.now() - t) / 1000).toFixed(1)} s in the driver`);
    if (o.isolated === '1') c.ok(threads > 1 || (await b.page.evaluate(() => navigator.hardwareConcurrency)) === 1, 'the isolated page draws with threads');
    const driverAnswers = driver.filter((a) => !('shot' in a));
    c.equal(driverAnswers.length, r.answers.length, 'both answered every query');
    for (const [i, a] of r.answers.entries()) {
      c.equal(a, driverAnswers[i], `answer ${i + 1}, to '${r.record.filter((l) => queries.has(l.split(' ')[0]))[i]}'`);
    }
    if (o.shots) mkdirSync(o.shots, { recursive: true });
    for (const [i, [name, png]] of r.shots.entries()) {
      if (o.shots) writeFileSync(join(o.shots, name), png);
      const diff = await comparePngs(b.page, png, readFileSync(join(dir, `${i + 1}.png`)));
      c.ok(diff.differing === 0, `${name}: the canvas equals the driver's shot (${JSON.stringify(diff)})`);
    }
    if (o.loops) {
      const wanted = o.loops.split(',');
      c.equal(wanted.filter((l) => heard.has(l)), wanted, 'the looping effects sounded');
      // Web Audio tells of a stopped source a moment later.
      await b.page.waitForFunction(() => window.gumdrop.soundPlayed().loops.length === 0, null, { timeout: 2000, polling: 50 }).catch(() => {});
      c.equal(await b.page.evaluate(() => window.gumdrop.soundPlayed().loops), [], 'every loop was stopped by its handle');
    }
    c.equal(b.errors(), [], 'no error on the console');
  } catch (e) {
    c.ok(false, `the script played to its end (${e.stack})`);
  } finally {
    await b.close();
    rmSync(dir, { recursive: true, force: true });
  }
  c.finish();
}

if (process.argv[1] === fileURLToPath(import.meta.url)) await main();
