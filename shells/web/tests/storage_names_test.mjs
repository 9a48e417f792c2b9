// Entries of the browser's storage whose names are no plain file name ("." and "..", a folder
// part, an empty or overlong name) are skipped with one console line each, and the game starts
// with the entries it can use.
//
//   node storage_names_test.mjs --site DIR --gumdrop EXE --assets DIR
import { Browser, Checks, options } from './browser.mjs';

const o = options();
const b = await Browser.open(o.site);
const c = new Checks();
const page = b.page;
const prefix = 'gumdrop:data/';
const bad = ['.', '..', '', 'a/b', '../settings.txt', '/settings.txt', 'two words', 'x'.repeat(256)];

try {
  await b.load('step=manual&seed=1');  // the page's origin, for its storage
  await page.evaluate(([prefix, bad]) => {
    localStorage.clear();
    for (const name of bad) localStorage.setItem(prefix + name, 'int shape 1\n');
    localStorage.setItem(prefix + 'settings.txt', '# gumdrop settings\nstring language "de"\nbool mute_music true\n'
      + 'bool setup_1 true\n');
    localStorage.setItem(prefix + '...', 'three dots are a name of their own\n');
  }, [prefix, bad]);
  const before = b.console.length;
  await b.load('step=manual&seed=1');
  await b.step(2);
  c.equal(await b.scene(), 'PreIntro', 'the game starts');
  const settings = (await b.query('settings')).settings;
  c.equal([settings.mute_music, settings.language], [true, 'de'], 'the settings file is read');

  const seen = b.console.slice(before);
  const skipped = seen.filter((m) => /skipping the stored entry/.test(m.text)).map((m) => m.text);
  c.equal(skipped.sort(), bad.map((n) => `gumdrop: settings: skipping the stored entry ${JSON.stringify(prefix + n)}: `
    + 'not a plain file name').sort(), 'one line for each entry skipped, naming it');
  c.equal(seen.filter((m) => !skipped.includes(m.text) && b.errors().includes(m)), [], 'no other error');
  c.equal(await page.evaluate((p) => localStorage.getItem(p + 'settings.txt').startsWith('# gumdrop settings'), prefix),
    true, 'the good file stays stored');
} catch (e) {
  c.ok(false, `the test ran to its end (${e.stack})`);
} finally {
  await b.close();
}
c.finish();
