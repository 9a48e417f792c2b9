// Skia, through @napi-rs/canvas, drawing the draw list that `render_bench --draw-list DIR` writes:
// every sprite's picture (tinted ones as copies tinted once, as the other peers take them) with
// its texel-to-frame transform, opacity and blend, filtered bilinearly (image smoothing "low":
// linear, no mipmaps). Skia keeps nothing between frames but the decoded pictures, so each frame
// is drawn cold.
//   node bench/skia_peer.mjs LIST.json [--runs N]   times N frames, prints skia_ms (median), p99
//   node bench/skia_peer.mjs LIST.json --serve      render_bench's peer: reads a command a line
//     ("draw": an untimed frame, then a timed one, answered with its milliseconds; "pixels FILE":
//     the last frame written as straight RGBA bytes, answered "ok"; "quit")
// Without the package it prints one line "unavailable: ..." and exits 0, so that a run without
// it goes on with the other peers.
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { createInterface } from 'node:readline';
import { performance } from 'node:perf_hooks';

const args = process.argv.slice(2);
const listFile = args.find((a) => !a.startsWith('--'));
const serve = args.includes('--serve');
const runsAt = args.indexOf('--runs');
const runs = runsAt >= 0 ? Number(args[runsAt + 1]) : 21;
if (!listFile || !(runs >= 1)) {
  console.error('usage: node bench/skia_peer.mjs LIST.json [--runs N | --serve]');
  process.exit(2);
}

let canvasModule;
try {
  canvasModule = await import('@napi-rs/canvas');
} catch (e) {
  console.log(`unavailable: @napi-rs/canvas is not installed (bash scripts/install-deps puts it in bench/node_modules): ${e.code ?? e.message}`);
  process.exit(0);
}
const { createCanvas, loadImage } = canvasModule;

const list = JSON.parse(readFileSync(listFile, 'utf8'));
const dir = dirname(listFile);
const images = [];
for (const name of list.images) images.push(await loadImage(readFileSync(join(dir, name))));
const canvas = createCanvas(list.width, list.height);
const ctx = canvas.getContext('2d');

function draw() {
  ctx.imageSmoothingEnabled = true;
  ctx.imageSmoothingQuality = 'low';
  for (const s of list.sprites) {
    ctx.setTransform(...s.m);
    ctx.globalAlpha = s.alpha;
    ctx.globalCompositeOperation = s.additive ? 'lighter' : 'source-over';
    ctx.drawImage(images[s.image], 0, 0);
  }
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  // Reading a pixel back makes sure the frame is drawn, not only recorded.
  ctx.getImageData(0, 0, 1, 1);
}

function timedFrame() {
  draw();
  const t0 = performance.now();
  draw();
  return performance.now() - t0;
}

if (!serve) {
  const ms = Array.from({ length: runs }, timedFrame).sort((a, b) => a - b);
  const p99 = ms[Math.min(ms.length - 1, Math.ceil(ms.length * 0.99) - 1)];
  console.log(`peer=skia width=${list.width} height=${list.height} skia_ms=${ms[ms.length >> 1].toFixed(3)} skia_p99=${p99.toFixed(3)}`);
  process.exit(0);
}

console.log('ready');
for await (const line of createInterface({ input: process.stdin })) {
  const [command, file] = line.trim().split(/\s+/, 2);
  if (command === 'draw') {
    console.log(timedFrame().toFixed(6));
  } else if (command === 'pixels' && file) {
    writeFileSync(file, ctx.getImageData(0, 0, list.width, list.height).data);
    console.log('ok');
  } else if (command === 'quit') {
    break;
  } else {
    console.log(`error: unknown command ${line}`);
  }
}
