// The page that hosts the game: loads the package and the WebAssembly code, fits one canvas to
// the window at the device's pixel ratio (letterboxed when the window later changes shape),
// turns touches, the mouse, Escape and the browser's Back into the game's input, runs a frame
// on each animation frame at the game's 1/60 s interval, and shows the software renderer's
// frame on the canvas.
//
// Query parameters, for tests and benchmarks: size=WxH (the surface in points instead of the
// window), csf=F (pixels a point), seed=N, step=fixed (every frame exactly 1/60 s, one per
// animation frame), hook=1 (window.gumdrop.query answers the driver's queries), and with it
// step=manual (no frames of its own: window.gumdrop.step(n) runs n frames of 1/60 s, so a test
// can deliver input between exactly the frames a driver script does, and runFrame() runs one
// frame without showing it), threads=0 (the build
// without threads even where the page could have them). For players: lang=CODE (the game's
// language, before the stored one and the browser's) and voice=0 (the captions are not spoken).
'use strict';

(() => {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('game');
  const interval = 1 / 60;
  // A larger surface costs more to draw than it shows: past this the pixels a point go down.
  const maxPixels = 1080 * 1920;
  const storagePrefix = 'gumdrop:data/';
  const gumdrop = (window.gumdrop = { ready: false, ended: false, frames: 0 });

  const log = (line) => console.info('gumdrop: ' + line);
  const sound = new GumdropSound(log);

  function say(text) {
    const m = document.getElementById('message');
    m.textContent = text;
    m.style.display = 'flex';
  }

  function fail(text) {
    say(text);
    console.error('gumdrop: ' + text);
  }

  // The surface: the window's size in device pixels, unless the page was asked for another.
  function chooseSurface() {
    let points = null;
    const size = /^(\d+)x(\d+)$/.exec(params.get('size') || '');
    if (size) points = [Number(size[1]), Number(size[2])];
    let csf = Number(params.get('csf')) || window.devicePixelRatio || 1;
    if (!points) points = [window.innerWidth, window.innerHeight];
    let w = Math.max(1, Math.round(points[0] * csf));
    let h = Math.max(1, Math.round(points[1] * csf));
    if (!params.has('csf') && w * h > maxPixels) {
      csf *= Math.sqrt(maxPixels / (w * h));
      w = Math.max(1, Math.round(points[0] * csf));
      h = Math.max(1, Math.round(points[1] * csf));
    }
    return { w, h, csf };
  }

  const surface = chooseSurface();
  canvas.width = surface.w;
  canvas.height = surface.h;

  // Letterboxed, never stretched: 1:1 in device pixels while the window keeps its first size.
  function layout() {
    const dpr = window.devicePixelRatio || 1;
    let scale = Math.min(window.innerWidth / surface.w, window.innerHeight / surface.h);
    if (Math.abs(scale - 1 / surface.csf) < 1e-6 || scale * dpr > 0.999 && scale * dpr < 1.001) scale = 1 / dpr;
    canvas.style.width = surface.w * scale + 'px';
    canvas.style.height = surface.h * scale + 'px';
  }
  layout();

  // Storage: each file of the game's data folder is one entry, replaced whole when it changes.
  function latin1(bytes) {
    let s = '';
    for (let i = 0; i < bytes.length; i += 8192) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    return s;
  }

  // A name the data folder can hold as one file of its own: no folder part, not "." or "..".
  const plainFileName = (name) => /^[A-Za-z0-9_.-]{1,255}$/.test(name) && name !== '.' && name !== '..';

  function storedFiles() {
    const files = [];
    try {
      for (let i = 0; i < localStorage.length; ++i) {
        const key = localStorage.key(i);
        if (!key.startsWith(storagePrefix)) continue;
        const name = key.slice(storagePrefix.length);
        if (!plainFileName(name)) {
          log(`settings: skipping the stored entry ${JSON.stringify(key)}: not a plain file name`);
          continue;
        }
        const text = localStorage.getItem(key);
        const bytes = new Uint8Array(text.length);
        for (let j = 0; j < text.length; ++j) bytes[j] = text.charCodeAt(j) & 0xff;
        files.push([name, bytes]);
      }
    } catch (e) {
      log('settings: the browser keeps no storage for this page (' + e.message + ')');
    }
    return files;
  }

  function storeFile(name, bytes) {
    try {
      localStorage.setItem(storagePrefix + name, latin1(bytes));
    } catch (e) {
      log(`settings: cannot keep ${name}: ${e.message}`);
    }
  }

  // The finished candy, offered through a small link beside the canvas; the newest replaces
  // the one before.
  let candyURL = null;
  function offerPicture(bytes) {
    const link = document.getElementById('save-candy');
    if (!link) return;
    if (candyURL) URL.revokeObjectURL(candyURL);
    candyURL = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
    const stamp = new Date().toISOString().slice(0, 19).replace(/[T:]/g, '-');
    link.href = candyURL;
    link.download = `candy-${stamp}.png`;
    link.hidden = false;
  }

  function openLink(url) {
    let link = null;
    try {
      link = new URL(url);
    } catch (e) {
      // not a link at all
    }
    if (!link || (link.protocol !== 'http:' && link.protocol !== 'https:') || /[\x00-\x1f\x7f]/.test(url)) {
      log(`not opening link ${url}: only http and https links are opened`);
      return;
    }
    window.open(link.href, '_blank', 'noopener,noreferrer');
  }

  // The languages the game may choose from, as codes: the page's, the stored one, the browser's.
  function languageOf(tag) { return (tag || '').toLowerCase().split(/[-_.@]/)[0]; }
  function storedLanguage() {
    let text = null;
    try {
      text = localStorage.getItem(storagePrefix + 'settings.txt');
    } catch (e) {
      // no storage: no stored language
    }
    const m = text && /^string language "([^"\\]*)"/m.exec(text);
    return m ? m[1] : '';
  }
  function languageCandidates() {
    return [params.get('lang'), storedLanguage(), ...(navigator.languages || [navigator.language])]
      .map(languageOf).filter((c) => c);
  }

  let sounds = [];
  async function fetchPackage() {
    const r = await fetch('assets/index.json');
    if (!r.ok) throw new Error(`assets/index.json: HTTP ${r.status}`);
    const index = await r.json();
    // Sounds are fetched by the sound code when first asked for; everything else is needed
    // before the first frame.
    // Of the languages' folders, only the catalogues and the languages the game may choose
    // (English being the one it falls back to).
    const wantedLanguages = new Set([...languageCandidates(), 'en']);
    const needed = (f) => {
      const folder = /^([^/]+)\/(.*)$/.exec(f.name);
      return !folder || folder[2] === 'strings.txt' || wantedLanguages.has(folder[1]);
    };
    const wanted = index.files.filter((f) => !/\.mp3$/i.test(f.name) && needed(f));
    sounds = index.files.filter((f) => /\.mp3$/i.test(f.name) && needed(f)).map((f) => f.name);
    return Promise.all(wanted.map(async (f) => {
      const reply = await fetch('assets/' + f.name.split('/').map(encodeURIComponent).join('/'));
      if (!reply.ok) return null;  // the engine logs the missing file when it asks for it
      return [f.name, new Uint8Array(await reply.arrayBuffer())];
    }));
  }

  let Module = null;
  let presenter = null;

  // The frame onto the canvas, one of two ways (present=2d or present=webgl; see README.md for
  // which measured faster): a 2D context taking bytes R, G, B, 255 with putImageData, or a WebGL
  // texture taking the frame's own bytes (B, G, R, A), turned round by the shader.
  function make2dPresenter() {
    const context = canvas.getContext('2d', { alpha: false, desynchronized: true });
    if (!context) return null;
    let image = null;
    return {
      kind: '2d',
      present() {
        const at = Module._gd_web_frame_pixels();
        if (!at) return;
        const heap = Module.HEAPU8.buffer;
        const bytes = surface.w * surface.h * 4;
        if (typeof SharedArrayBuffer !== 'undefined' && heap instanceof SharedArrayBuffer) {
          // Memory shared with threads cannot back an ImageData: the frame is copied out.
          if (!image) image = { data: new ImageData(surface.w, surface.h) };
          image.data.data.set(new Uint8Array(heap, at, bytes));
        } else if (!image || image.at !== at || image.heap !== heap) {
          image = { at, heap, data: new ImageData(new Uint8ClampedArray(heap, at, bytes), surface.w, surface.h) };
        }
        context.putImageData(image.data, 0, 0);
      },
    };
  }

  function makeWebglPresenter() {
    const gl = canvas.getContext('webgl', { alpha: false, antialias: false, depth: false,
      preserveDrawingBuffer: true, desynchronized: true, powerPreference: 'high-performance' });
    if (!gl) return null;
    const shader = (type, text) => {
      const sh = gl.createShader(type);
      gl.shaderSource(sh, text);
      gl.compileShader(sh);
      return sh;
    };
    const program = gl.createProgram();
    gl.attachShader(program, shader(gl.VERTEX_SHADER,
      'attribute vec2 p; varying vec2 uv; void main() { uv = vec2(p.x + 1.0, 1.0 - p.y) * 0.5; gl_Position = vec4(p, 0.0, 1.0); }'));
    gl.attachShader(program, shader(gl.FRAGMENT_SHADER,
      'precision mediump float; varying vec2 uv; uniform sampler2D t; void main() { gl_FragColor = vec4(texture2D(t, uv).bgr, 1.0); }'));
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS)) return null;
    gl.useProgram(program);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
    const where = gl.getAttribLocation(program, 'p');
    gl.enableVertexAttribArray(where);
    gl.vertexAttribPointer(where, 2, gl.FLOAT, false, 0, 0);
    gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
    for (const [k, v] of [[gl.TEXTURE_MIN_FILTER, gl.NEAREST], [gl.TEXTURE_MAG_FILTER, gl.NEAREST],
      [gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE], [gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE]]) gl.texParameteri(gl.TEXTURE_2D, k, v);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, surface.w, surface.h, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
    gl.viewport(0, 0, surface.w, surface.h);
    let copy = null;  // the frame out of memory shared with threads, which WebGL does not take
    return {
      kind: 'webgl',
      present() {
        const at = Module._gd_web_frame_raw();
        if (!at) return;
        let pixels = new Uint8Array(Module.HEAPU8.buffer, at, surface.w * surface.h * 4);
        if (typeof SharedArrayBuffer !== 'undefined' && pixels.buffer instanceof SharedArrayBuffer) {
          copy = copy || new Uint8Array(pixels.length);
          copy.set(pixels);
          pixels = copy;
        }
        gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, surface.w, surface.h, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
        gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
      },
    };
  }

  function makePresenter() {
    if (params.get('present') === 'webgl') {
      const p = makeWebglPresenter();
      if (p) return p;
      log('no WebGL here: the frame is shown through a 2D canvas');
    }
    return make2dPresenter();
  }

  // Input, anywhere on the page (the bars beside a letterboxed picture too, as on the desktop).
  // The mouse is touch 0; fingers take the smallest free id from 1.
  const fingers = new Map(); // Touch.identifier -> game id
  let mouseDown = false;

  function viewPoint(clientX, clientY) {
    const r = canvas.getBoundingClientRect();
    return [(clientX - r.left) / r.width * surface.w / surface.csf,
            (clientY - r.top) / r.height * surface.h / surface.csf];
  }

  function touch(phase, id, clientX, clientY) {
    const [x, y] = viewPoint(clientX, clientY);
    // As the game takes them: points in single precision.
    if (gumdrop.touches) gumdrop.touches.push([phase, id, Math.fround(x), Math.fround(y)]);
    Module._gd_web_touch(phase, id, x, y);
  }

  function freeId() {
    const used = new Set(fingers.values());
    let id = 1;
    while (used.has(id)) ++id;
    return id;
  }

  function onTouch(event) {
    event.preventDefault();
    if (!gumdrop.ready || document.hidden) return;
    for (const t of event.changedTouches) {
      if (event.type === 'touchstart') {
        if (fingers.has(t.identifier)) continue;
        const id = freeId();
        fingers.set(t.identifier, id);
        touch(0, id, t.clientX, t.clientY);
        continue;
      }
      const id = fingers.get(t.identifier);
      if (id === undefined) continue;
      if (event.type === 'touchmove') {
        touch(1, id, t.clientX, t.clientY);
      } else {
        fingers.delete(t.identifier);
        touch(event.type === 'touchend' ? 2 : 3, id, t.clientX, t.clientY);
      }
    }
    if (event.type === 'touchend') sound.unlock();
  }

  let mouseAt = [0, 0];
  function onMouse(event) {
    if (!gumdrop.ready || document.hidden || event.button !== 0 && event.type !== 'mousemove') return;
    if (event.type === 'mousedown') {
      if (mouseDown) return;
      sound.unlock();
      mouseDown = true;
      mouseAt = [event.clientX, event.clientY];
      touch(0, 0, event.clientX, event.clientY);
    } else if (mouseDown) {
      mouseAt = [event.clientX, event.clientY];
      if (event.type === 'mousemove') {
        touch(1, 0, event.clientX, event.clientY);
      } else {
        mouseDown = false;
        touch(2, 0, event.clientX, event.clientY);
      }
    }
  }

  function cancelTouches() {
    if (mouseDown) touch(3, 0, mouseAt[0], mouseAt[1]);
    mouseDown = false;
    const r = canvas.getBoundingClientRect();
    for (const id of fingers.values()) touch(3, id, r.left, r.top);
    fingers.clear();
  }

  // Back: Escape or Backspace, or the browser's Back, caught by a history entry of the page's own.
  function onKey(event) {
    if (!gumdrop.ready) return;
    sound.unlock();
    if (event.key !== 'Escape' && event.key !== 'Backspace') return;
    event.preventDefault();
    if (!event.repeat) Module._gd_web_back();
  }

  function trapBack() {
    history.replaceState({ gumdrop: 'page' }, '');
    history.pushState({ gumdrop: 'game' }, '');
  }

  function onPopState(event) {
    if (!gumdrop.ready || gumdrop.ended) return;
    if (event.state && event.state.gumdrop === 'page') {
      Module._gd_web_back();
      if (!gumdrop.ended) history.pushState({ gumdrop: 'game' }, '');
    }
  }

  let lastFrame = null;
  let foreground = true;
  function onVisibility() {
    if (!gumdrop.ready || gumdrop.ended) return;
    if (document.hidden && foreground) {
      foreground = false;
      cancelTouches();
      // The game pauses its music and every effect itself, each where it was: the one rule
      // for what sounds in the background, whichever shell it runs in.
      Module._gd_web_background();
    } else if (!document.hidden && !foreground) {
      foreground = true;
      lastFrame = null;  // the time away is not part of the next frame
      Module._gd_web_foreground();
    }
  }

  // A new window size or a turned screen is a new surface for the game; the picture keeps its
  // size and is letterboxed into the window.
  let surfaceTimer = 0;
  function onResize() {
    layout();
    clearTimeout(surfaceTimer);
    surfaceTimer = setTimeout(() => {
      if (gumdrop.ready && !gumdrop.ended) {
        Module._gd_web_surface();
        presenter.present();
      }
    }, 150);
  }

  const fixedStep = params.get('step') === 'fixed';
  const manualStep = params.get('step') === 'manual' && params.get('hook') === '1';
  function tick(now) {
    if (gumdrop.ended) return;
    requestAnimationFrame(tick);
    if (!foreground || manualStep) return;
    let dt = interval;
    if (!fixedStep && lastFrame !== null) {
      dt = (now - lastFrame) / 1000;
      // A faster screen than 60 Hz: wait for the animation frame nearest the game's interval.
      if (dt < interval - 0.004) return;
      dt = Math.min(dt, 0.25);
    }
    lastFrame = now;
    if (!frame(dt)) return;
    presenter.present();
    if (gumdrop.firstFrameMs === undefined) {
      gumdrop.firstFrameMs = performance.now();  // since the navigation began
      // The sounds come after the first screen, so they never hold it up.
      setTimeout(() => sounds.forEach((name) => sound.fetchBytes(name)), 0);
    }
  }

  // One frame of the game; false once it has ended.
  function frame(dt) {
    const ended = Module._gd_web_frame(dt);
    ++gumdrop.frames;
    if (ended) {
      endGame();
      return false;
    }
    return true;
  }

  function endGame() {
    gumdrop.ended = true;
    sound.stopMusic();
    sound.suspend();
    canvas.style.visibility = 'hidden';
    say('Gumdrop has closed. Reload the page to play again.');
    if (history.state && history.state.gumdrop === 'game') history.back();
  }

  // The code: with threads when the page may share memory with workers (served cross-origin
  // isolated) and that variant was built, else without.
  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const s = document.createElement('script');
      s.src = src;
      s.onload = resolve;
      s.onerror = () => reject(new Error(`${src} did not load`));
      document.head.appendChild(s);
    });
  }

  let variant = 'gumdrop';
  async function loadCode() {
    if (window.crossOriginIsolated && params.get('threads') !== '0') {
      try {
        await loadScript('gumdrop-mt.js');
        variant = 'gumdrop-mt';
      } catch (e) {
        log('no build with threads here: drawing on one thread');
      }
    }
    if (variant === 'gumdrop') await loadScript('gumdrop.js');
    const page = { log, openLink, storeFile, offerPicture, sound };
    return createGumdrop({ page, print: log, printErr: log });
  }

  async function start() {
    const mark = (what) => (p) => { gumdrop.timings[what] = performance.now(); return p; };
    gumdrop.timings = {};
    const [module, files] = await Promise.all([loadCode().then(mark('code')), fetchPackage().then(mark('package'))]);
    Module = module;
    Module.FS.mkdir('/assets');
    for (const f of files) {
      if (!f) continue;
      const folder = f[0].includes('/') ? '/assets/' + f[0].slice(0, f[0].lastIndexOf('/')) : null;
      if (folder && !Module.FS.analyzePath(folder).exists) Module.FS.mkdirTree(folder);
      Module.FS.writeFile('/assets/' + f[0], f[1]);
    }
    Module.FS.mkdir('/data');
    for (const [name, bytes] of storedFiles()) {
      // One entry the folder cannot take costs that file, never the start.
      try {
        Module.FS.writeFile('/data/' + name, bytes);
      } catch (e) {
        log(`settings: skipping the stored file ${name}: ${e.message || e.name || e}`);
      }
    }
    sound.onMusicEnded = () => Module._gd_web_audio_ended();

    presenter = makePresenter();
    const threads = variant === 'gumdrop-mt' ? Math.max(1, Math.min(4, navigator.hardwareConcurrency || 1)) : 1;
    const seed = Number(params.get('seed')) || crypto.getRandomValues(new Uint32Array(2)).reduce((a, b) => a * 4294967296 + b) % 2 ** 53;
    const hook = params.get('hook') === '1';
    {
      const text = [params.get('lang') || '', (navigator.languages || [navigator.language]).join('\n')];
      const at = text.map((t) => {
        const n = Module.lengthBytesUTF8(t) + 1;
        const p = Module._malloc(n);
        Module.stringToUTF8(t, p, n);
        return p;
      });
      Module._gd_web_set_player(at[0], at[1], params.get('voice') === '0' ? 1 : 0);
      at.forEach((p) => Module._free(p));
    }
    Module._gd_web_start(surface.w, surface.h, surface.csf, seed, threads, hook ? 1 : 0);
    gumdrop.threads = Module._gd_web_render_threads();
    mark('started')();
    if (hook) {
      // A call taking one string and answering one, both UTF-8 in the WebAssembly memory.
      const ask = (fn, text) => {
        const n = Module.lengthBytesUTF8(text) + 1;
        const at = Module._malloc(n);
        Module.stringToUTF8(text, at, n);
        const answer = Module.UTF8ToString(fn(at));
        Module._free(at);
        return answer;
      };
      gumdrop.query = (line) => JSON.parse(ask(Module._gd_web_query, line).trim().split('\n').pop());
      gumdrop.nodeCentre = (selector) => {
        const answer = ask(Module._gd_web_node_centre, selector);
        return answer ? answer.split(' ').map(Number) : null;
      };
      gumdrop.designToWindow = (x, y) => Module.UTF8ToString(Module._gd_web_design_to_window(x, y)).split(' ').map(Number);
      gumdrop.soundState = () => sound.state();
      gumdrop.soundPlayed = () => ({ music: sound.musicSounding(), effects: sound.effectsStarted,
        files: Object.fromEntries(sound.startedByName), loops: sound.loopsSounding(), voices: sound.voicesStarted.slice() });
      gumdrop.sound = sound;
      gumdrop.surface = surface;
      gumdrop.presenter = presenter.kind;
      gumdrop.present = () => presenter.present();
      gumdrop.openLink = openLink;
      gumdrop.touches = [];  // [phase, id, x, y] of every touch handed to the game
      if (manualStep) {
        gumdrop.step = (n) => {
          for (let i = 0; i < n; ++i) if (!frame(interval)) return;
          presenter.present();
        };
        // One frame of 1/60 s, not shown (for timing frames alone); false once the game ended.
        gumdrop.runFrame = () => frame(interval);
      }
    }

    document.addEventListener('touchstart', onTouch, { passive: false });
    document.addEventListener('touchmove', onTouch, { passive: false });
    document.addEventListener('touchend', onTouch, { passive: false });
    document.addEventListener('touchcancel', onTouch, { passive: false });
    document.addEventListener('mousedown', onMouse);
    window.addEventListener('mousemove', onMouse);
    window.addEventListener('mouseup', onMouse);
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    window.addEventListener('keydown', onKey);
    window.addEventListener('popstate', onPopState);
    document.addEventListener('visibilitychange', onVisibility);
    window.addEventListener('resize', onResize);
    trapBack();
    gumdrop.ready = true;
    foreground = !document.hidden;
    if (!foreground) Module._gd_web_background();
    requestAnimationFrame(tick);
  }

  start().catch((e) => fail('The game could not start: ' + e.message));
})();
