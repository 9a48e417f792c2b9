// The web page's figures: time to first frame from a cold load, the bytes it downloads, and the
// cost of a frame at 1080 x 1920 in WebAssembly against the native build on the same scene (the
// title screen), with the cost of showing it through a 2D canvas and through WebGL.
//
//   node bench/web_bench.mjs --site build/web/site --gumdrop build/bin/gumdrop --assets build/bin/assets
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Browser, options } from '../shells/web/tests/browser.mjs';

const o = options();
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const kib = (n) => `${(n / 1024).toFixed(0)} KiB`;

// Cold loads: a new browser profile each time, so nothing comes from a cache; served plainly
// (the code without threads) and cross-origin isolated (the code with threads and its workers).
let sizes = null;
for (const isolated of [false, true]) {
  const firsts = [];
  for (let i = 0; i < 5; ++i) {
    const b = await Browser.open(o.site, { isolated });
    await b.page.goto(b.url);
    await b.page.waitForFunction(() => window.gumdrop && window.gumdrop.firstFrameMs, null, { timeout: 20000 });
    firsts.push(await b.page.evaluate(() => window.gumdrop.firstFrameMs));
    if (i === 0 && !isolated) {
      const atFirst = await b.page.evaluate(() => performance.getEntriesByType('resource').reduce((n, r) => n + r.encodedBodySize, 0));
      await b.page.waitForTimeout(2000);  // the sounds, fetched after the first frame
      sizes = await b.page.evaluate(() => {
        const all = performance.getEntriesByType('resource');
        const nav = performance.getEntriesByType('navigation')[0];
        const by = (re) => all.filter((r) => re.test(r.name)).reduce((n, r) => n + r.encodedBodySize, 0);
        return { page: nav.encodedBodySize + by(/\.(js|html)$/), wasm: by(/\.wasm$/), sounds: by(/\.mp3$/),
          package: by(/\/assets\//) - by(/\.mp3$/), total: nav.encodedBodySize + all.reduce((n, r) => n + r.encodedBodySize, 0) };
      });
      sizes.beforeFirstFrame = atFirst + (await b.page.evaluate(() => performance.getEntriesByType('navigation')[0].encodedBodySize));
    }
    await b.close();
  }
  console.log(`first frame after a cold load${isolated ? ', cross-origin isolated' : ''}: median ${median(firsts).toFixed(0)} ms ` +
    `(runs: ${firsts.map((t) => t.toFixed(0)).join(', ')})`);
}
console.log(`downloaded: ${kib(sizes.beforeFirstFrame)} before the first frame, ${kib(sizes.total)} in all ` +
  `(code ${kib(sizes.wasm)} wasm + ${kib(sizes.page)} page and script, package ${kib(sizes.package)} + sounds ${kib(sizes.sounds)})`);

// Frames at 1080 x 1920: on one thread through each way of showing them, and with threads where
// the page is served cross-origin isolated.
const frames = 240;
for (const [isolated, present] of [[false, '2d'], [false, 'webgl'], [true, '2d']]) {
  const b = await Browser.open(o.site, { isolated });
  await b.load(`step=manual&size=1080x1920&csf=1&seed=1&present=${present}`);
  const r = await b.page.evaluate((n) => {
    const g = window.gumdrop;
    g.step(366);
    let t = performance.now();
    g.step(n);
    const frame = (performance.now() - t) / n;
    t = performance.now();
    for (let i = 0; i < 60; ++i) g.present();
    return { kind: g.presenter, threads: g.threads, frame, present: (performance.now() - t) / 60 };
  }, frames);
  await b.close();
  console.log(`WebAssembly frame at 1080x1920 (title screen), ${r.threads} thread(s): ${r.frame.toFixed(2)} ms; ` +
    `showing it (${r.kind}${r.kind !== present ? `, asked for ${present}` : ''}): ${r.present.toFixed(2)} ms`);
}

// The native build on the same frames: the difference between a run of 366 + N frames and one
// of 366, best of three each.
const data = mkdtempSync(join(tmpdir(), 'gumdrop-bench-'));
const run = (n) => {
  let best = Infinity;
  for (let i = 0; i < 3; ++i) {
    const t = process.hrtime.bigint();
    const r = spawnSync(o.gumdrop, ['--headless', '--assets', o.assets, '--data', data, '--size', '1080x1920', '--seed', '1'],
      { input: `frames 366\nframes ${n}\n`, encoding: 'utf8' });
    if (r.status !== 0) throw new Error(r.stderr);
    best = Math.min(best, Number(process.hrtime.bigint() - t) / 1e6);
  }
  return best;
};
const native = (run(frames) - run(0)) / frames;
rmSync(data, { recursive: true, force: true });
console.log(`native frame at 1080x1920 (same frames, headless shell: one thread, widest kernels): ${native.toFixed(2)} ms`);
