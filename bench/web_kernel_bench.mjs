// The renderer's kernels timed inside the web build's WebAssembly module, in Chromium (as the
// page runs them) and under node: the turned pictures of the stirring screens, drawn with the
// scalar kernels and with the 128-bit ones (bench/web_turned_bench.cpp), one line each. Compare
// with `build/bin/turned_bench --benchmark_filter=level:1` for the same pictures natively at SSE2.
//
//   node bench/web_kernel_bench.mjs --site build/web/site --module build/web/bench/web_turned_bench.js [--node 1]
import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { Browser, options, skip } from '../shells/web/tests/browser.mjs';

const o = options();
const module = o.module || 'build/web/bench/web_turned_bench.js';
if (!existsSync(module)) skip(`${module} is not built (the web build without threads makes it)`);

const b = await Browser.open(o.site || 'build/web/site');
const lines = [];
const finished = new Promise((resolve) => {
  b.page.on('console', (m) => (m.text() === 'done' ? resolve() : lines.push(m.text())));
});
await b.page.setContent('<!doctype html><title>kernels</title>');
await b.page.addScriptTag({ content: readFileSync(module, 'utf8') });
let timer;
await Promise.race([finished, new Promise((resolve) => (timer = setTimeout(resolve, 300000)))]);
clearTimeout(timer);
await b.close();
console.log('in Chromium:');
for (const line of lines) console.log(`  ${line}`);

if (o.node) {
  const r = spawnSync(process.execPath, [module], { encoding: 'utf8' });
  console.log('under node:');
  for (const line of r.stdout.split('\n').filter((l) => l && l !== 'done')) console.log(`  ${line}`);
}
