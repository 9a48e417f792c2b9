// What the browser tests share: the page served on a free localhost port, Debian's chromium
// driven headless through playwright-core, touches sent as real touch events, the page's test
// hook, and a record of everything the page wrote on its console.
//
// A test exits 77 (skipped) with one line saying why when the page was not built, playwright-core
// is missing or chromium cannot start; 1 with the failed checks listed; 0 when all held.
import { spawn, spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { mkdtempSync, rmSync, existsSync, writeFileSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';

export const SKIP = 77;

export function skip(why) {
  console.log(`skipped: ${why}`);
  process.exit(SKIP);
}

// --name value pairs.
export function options(argv = process.argv.slice(2)) {
  const o = {};
  for (let i = 0; i + 1 < argv.length; i += 2) o[argv[i].replace(/^--/, '')] = argv[i + 1];
  return o;
}

function loadPlaywright() {
  const dirs = [process.env.GUMDROP_WEB_NODE, '/usr/local/lib/gumdrop-web'].filter(Boolean);
  for (const dir of dirs) {
    try {
      return createRequire(join(dir, 'node_modules', 'x.js'))('playwright-core');
    } catch (e) {
      // try the next place
    }
  }
  return null;
}

// The page's server: serve.py on a port of its choosing; resolves to its address.
function serve(site, isolated) {
  const server = spawn('python3', [new URL('../serve.py', import.meta.url).pathname, site, '--port', '0', '--quiet',
    ...(isolated ? ['--isolated'] : [])],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  // The server never outlives the test, however it ends.
  const stop = () => server.kill();
  process.on('exit', stop);
  return new Promise((resolve, reject) => {
    const lines = createInterface({ input: server.stdout });
    lines.once('line', (line) => {
      const m = /(http:\/\/127\.0\.0\.1:\d+\/)/.exec(line);
      m ? resolve({ url: m[1], stop: () => { process.off('exit', stop); stop(); } })
        : reject(new Error('serve.py said: ' + line));
    });
    server.once('exit', (code) => reject(new Error(`serve.py exited with ${code}`)));
  });
}

export class Checks {
  constructor() { this.failed = []; }
  ok(condition, what) {
    if (!condition) this.failed.push(what);
    console.log(`${condition ? 'ok' : 'FAILED'}: ${what}`);
    return condition;
  }
  equal(actual, expected, what) {
    const same = JSON.stringify(actual) === JSON.stringify(expected);
    const shown = (v) => {
      const text = JSON.stringify(v);
      return text && text.length > 600 ? text.slice(0, 600) + '...' : text;
    };
    return this.ok(same, same ? what : `${what}: got ${shown(actual)}, expected ${shown(expected)}`);
  }
  finish() {
    console.log(`${this.failed.length === 0 ? 'passed' : 'failed'}: ${this.failed.length} of the checks failed`);
    process.exit(this.failed.length === 0 ? 0 : 1);
  }
}

// Lines of the game's log that mean something is broken, as in the headless game tests.
const errorLine = /^(assets|scene|director|audio|settings):/;

export class Browser {
  // isolated: served with the cross-origin isolation headers, so the page takes its build with
  // threads.
  static async open(site, { width = 640, height = 960, isolated = false } = {}) {
    if (!existsSync(join(site, 'gumdrop.wasm'))) skip(`the page is not built (${site}/gumdrop.wasm is missing)`);
    const playwright = loadPlaywright();
    if (!playwright) skip('playwright-core is not installed (shells/web/install-web-deps installs it)');
    const executablePath = process.env.GUMDROP_CHROMIUM || '/usr/bin/chromium';
    if (!existsSync(executablePath)) skip(`no chromium at ${executablePath}`);
    const b = new Browser();
    b.profile = mkdtempSync(join(tmpdir(), 'gumdrop-chromium-'));
    try {
      b.context = await playwright.chromium.launchPersistentContext(b.profile, {
        executablePath,
        headless: true,
        args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
          '--no-first-run', '--disable-sync'],
        viewport: { width, height },
        deviceScaleFactor: 1,
        hasTouch: true,
        timeout: 30000,
      });
    } catch (e) {
      rmSync(b.profile, { recursive: true, force: true });
      skip(`chromium cannot start: ${e.message.split('\n')[0]}`);
    }
    const served = await serve(site, isolated);
    b.stopServer = served.stop;
    b.url = served.url;
    b.console = [];
    b.page = b.context.pages()[0] || await b.context.newPage();
    b.page.on('console', (m) => b.console.push({ type: m.type(), text: m.text() }));
    b.page.on('pageerror', (e) => b.console.push({ type: 'error', text: 'uncaught: ' + e.message }));
    // A fetch cut short by the test's own reload is no fault of the page.
    b.page.on('requestfailed', (r) => {
      const why = r.failure() ? r.failure().errorText : '';
      if (why !== 'net::ERR_ABORTED') b.console.push({ type: 'error', text: `request failed: ${r.url()} ${why}` });
    });
    b.cdp = await b.context.newCDPSession(b.page);
    return b;
  }

  // Loads the page with the test hook (and the given query parameters) and waits until it runs.
  // The captions are not spoken unless the query says voice=1, so a page plays the sounds the
  // headless driver records.
  async load(query = '') {
    if (!/(^|&)voice=/.test(query)) query = query ? query + '&voice=0' : 'voice=0';
    await this.page.goto(`${this.url}?hook=1&${query}`);
    await this.page.waitForFunction(() => window.gumdrop && window.gumdrop.ready, null, { timeout: 20000 });
  }

  query(line) { return this.page.evaluate((l) => window.gumdrop.query(l), line); }
  step(n) { return this.page.evaluate((k) => window.gumdrop.step(k), n); }
  async scene() { return (await this.query('scene')).scene; }

  // Waits (the page running frames of its own) until the running scene is `name`.
  async waitForScene(name, timeout = 20000) {
    await this.page.waitForFunction((n) => window.gumdrop.query('scene').scene === n, name, { timeout, polling: 50 });
  }

  // The centre of the first node matching a selector, in window points from the top-left,
  // where the driver's tapnode taps.
  async nodeCentre(selector) {
    const at = await this.page.evaluate((s) => window.gumdrop.nodeCentre(s), selector);
    if (!at) throw new Error(`no node matches ${selector}`);
    return at;
  }

  // Window points to the page's CSS pixels, through the canvas's place on the page.
  async toPage([x, y]) {
    return this.page.evaluate(([px, py]) => {
      const r = document.getElementById('game').getBoundingClientRect();
      const s = window.gumdrop.surface;
      return [r.left + px * s.csf / s.w * r.width, r.top + py * s.csf / s.h * r.height];
    }, [x, y]);
  }

  // Touch events as a touch screen sends them; several fingers at once when given several.
  async touch(type, points) {
    const touchPoints = [];
    for (const [i, p] of points.entries()) {
      const [x, y] = await this.toPage(p);
      touchPoints.push({ x, y, id: i + 1, radiusX: 1, radiusY: 1, force: 1 });
    }
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : touchPoints });
  }

  // A tap: the finger down, `between` frames (manual stepping only), the finger up.
  async tap(point, { between = 0 } = {}) {
    await this.touch('touchStart', [point]);
    if (between) await this.step(between);
    await this.touch('touchEnd', [point]);
  }

  // Console lines that mean the page or the game went wrong.
  errors() {
    return this.console.filter((m) => m.type === 'error' ||
      (m.text.startsWith('gumdrop: ') && errorLine.test(m.text.slice(9))));
  }

  async close() {
    await this.context.close().catch(() => {});
    this.stopServer();
    rmSync(this.profile, { recursive: true, force: true });
  }
}

// Runs the native headless driver on a script; returns its answers, one object a line.
export function headless(exe, assets, script, args = []) {
  const data = mkdtempSync(join(tmpdir(), 'gumdrop-data-'));
  try {
    const r = spawnSync(exe, ['--headless', '--assets', assets, '--data', data, ...args], { input: script, encoding: 'utf8' });
    if (r.status !== 0) throw new Error(`headless driver exited with ${r.status}: ${r.stderr}`);
    return r.stdout.split('\n').filter(Boolean).map((l) => JSON.parse(l));
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
}

// How two pictures differ: both PNG files, decoded by the browser itself.
export async function comparePngs(page, a, b) {
  return page.evaluate(async ([pa, pb]) => {
    const decode = async (b64) => {
      const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob(),
        { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
      const c = new OffscreenCanvas(bitmap.width, bitmap.height);
      const g = c.getContext('2d');
      g.drawImage(bitmap, 0, 0);
      return { w: bitmap.width, h: bitmap.height, px: g.getImageData(0, 0, bitmap.width, bitmap.height).data };
    };
    const [x, y] = [await decode(pa), await decode(pb)];
    if (x.w !== y.w || x.h !== y.h) return { sizes: [[x.w, x.h], [y.w, y.h]] };
    let differing = 0;
    let worst = 0;
    for (let i = 0; i < x.px.length; i += 4) {
      let d = 0;
      for (let k = 0; k < 3; ++k) d = Math.max(d, Math.abs(x.px[i + k] - y.px[i + k]));
      if (d > 0) ++differing;
      worst = Math.max(worst, d);
    }
    return { differing, worst, pixels: x.w * x.h };
  }, [a.toString('base64'), b.toString('base64')]);
}

export { writeFileSync, readFileSync, mkdtempSync, rmSync, join, tmpdir };
