// The web page's figures: time to first frame from a cold load, the bytes it downloads, and the
// cost of a frame at 1080 x 1920 in WebAssembly against the native build on the same frames (the
// title screen, then every scene of the demos), with the cost of showing it through a 2D canvas
// and through WebGL.
//
//   node bench/web_bench.mjs --site build/web/site --gumdrop build/bin/gumdrop --assets build/bin/assets
//                            [--scene-bench build/bin/scene_bench] [--scenes-only 1]
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, dirname, join } from 'node:path';
import { Browser, options } from '../shells/web/tests/browser.mjs';
import { Replay, scriptLines } from '../shells/web/tests/replay.mjs';

const o = options();
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const kib = (n) => `${(n / 1024).toFixed(0)} KiB`;

const data = mkdtempSync(join(tmpdir(), 'gumdrop-bench-'));
const sceneBench = o['scene-bench'] || join(dirname(o.gumdrop), 'scene_bench');

// The native scene benchmark on a script, one thread at 1080 x 1920: each frame's time
// (update and draw, in milliseconds), in order.
function nativeFrames(script, simd) {
  const file = join(data, 'frames.tsv');
  rmSync(file, { force: true });
  const r = spawnSync(sceneBench, ['--size', '1080x1920', '--threads', '1', '--assets', o.assets, '--json',
    '--frames', file, ...(simd ? ['--simd', simd] : []), '--demo', script], { encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`scene_bench: ${r.stderr}`);
  return readFileSync(file, 'utf8').trim().split('\n').map((line) => {
    const f = line.split('\t');
    return { scene: f[3], ms: Number(f[4]) + Number(f[5]) };
  });
}
// --scenes-only 1 leaves out the loads and the title screen.
if (!o['scenes-only']) {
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

  // The native build on the same frames, timed in its own process frame by frame: the scene
  // benchmark plays 366 frames, then the 240 timed, and writes each frame's update and draw time.
  for (const simd of ['sse2', null]) {
    const script = join(data, 'title.gd');
    writeFileSync(script, `frames 366\nframes ${frames}\n`);
    const times = nativeFrames(script, simd).slice(-frames).map((f) => f.ms);
    const native = times.reduce((a, b) => a + b, 0) / times.length;
    console.log(`native frame at 1080x1920 (same frames, in-process, one thread, ${simd ? `${simd} kernels` : 'widest kernels'}): ` +
      `${native.toFixed(3)} ms`);
  }
}

// Busier scenes: the from-scratch demo and bench/web_decorate.gd (the instant path through
// decorating and eating, laid out for this window) played in the page at 1080 x 1920 on one
// thread as the browser tests replay them, every frame timed on its own; then the native scene
// benchmark (one thread) on the record of the touches the game took in the page, so both run the
// very same frames. Per scene class, the median frame.
const plays = [[new URL('../demos/from-scratch.gd', import.meta.url).pathname],
  [new URL('web_decorate.gd', import.meta.url).pathname]];
for (const files of plays) {
  const b = await Browser.open(o.site, { width: 640, height: 1200 });
  await b.load('step=manual&size=1080x1920&csf=1&seed=1');
  const r = new Replay(b, { timed: true });
  await r.play(scriptLines(files));
  await b.close();
  const record = join(data, 'record.gd');
  writeFileSync(record, r.record.join('\n') + '\n');
  // Per scene, the median of the native frames at the level the page draws with (the 128-bit
  // one, SSE2 here) and at the widest this machine has.
  const nativeScenes = (simd) => {
    const by = {};
    for (const f of nativeFrames(record, simd)) (by[f.scene] = by[f.scene] || []).push(f.ms);
    return by;
  };
  const atSse2 = nativeScenes('sse2'), widest = nativeScenes(null);
  const shown = (xs) => (xs === undefined ? '-' : median(xs).toFixed(2));
  console.log(`${files.map((f) => basename(f)).join(' + ')} at 1080x1920, one thread, median frame per scene ` +
    '(WebAssembly / native at sse2, native at the widest level):');
  for (const [scene, times] of Object.entries(r.frameTimes)) {
    console.log(`  ${scene.padEnd(20)} ${median(times).toFixed(2).padStart(6)} ms / ${shown(atSse2[scene])} ms, ` +
      `${shown(widest[scene])} ms  (${times.length} frames)`);
  }
}
rmSync(data, { recursive: true, force: true });
