// Sound for the page: one music track and any number of effects through the Web Audio API,
// decoded from the package's MP3 files. Browsers let sound start only from a touch, click or
// key, so the audio context is made at the first of those (unlock()); music asked for before
// then starts at that moment, effects asked for before then are not played. A file that cannot
// be fetched or decoded logs one line, once, and plays nothing.
'use strict';

class GumdropSound {
  constructor(log) {
    this.log = log;
    this.context = null;
    this.gain = null;
    this.bytes = new Map();    // name -> Promise<ArrayBuffer | null>
    this.decoded = new Map();  // name -> Promise<AudioBuffer | null>
    this.failed = new Set();
    this.effects = new Map();  // id -> { source, name, buffer, loop, startedAt, stopped }, until it has ended
    this.heldEffects = new Map();  // id -> { name, buffer, loop, offset }, while effects are paused
    this.effectsPaused = false;
    this.pending = new Set();   // ids whose sound is still being decoded
    this.cancelled = new Set(); // pending ids stopped before they could start
    this.nextId = 1;
    this.voice = null;
    this.voiceToken = 0;
    this.voicesStarted = [];  // for the test hook
    this.effectsStarted = 0;  // for the page's test hook
    this.startedByName = new Map();  // name -> how many times it started, for the test hook
    this.music = { file: null, loop: true, wanted: false, paused: false, volume: 1,
                   source: null, startedAt: 0, offset: 0, token: 0 };
  }

  // Called from the first touch end, mouse press or key press: the moments browsers allow it.
  unlock() {
    if (!this.context) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      this.context = new Context();
      this.gain = this.context.createGain();
      this.gain.gain.value = this.music.volume;
      this.gain.connect(this.context.destination);
      this.startMusic();
      // Whatever was fetched ahead is decoded now, so the next effects play on time.
      for (const name of this.bytes.keys()) this.buffer(name);
    }
    if (this.context.state === 'suspended' && !this.suspended) this.context.resume();
  }

  // 'locked' until the first touch, then the audio context's state; whether music sounds now.
  state() { return this.context ? this.context.state : 'locked'; }
  musicSounding() { return this.music.source !== null; }
  // The looping effects sounding now (not yet ended, as Web Audio tells), by file.
  loopsSounding() { return [...this.effects.values()].filter((e) => e.loop).map((e) => e.name); }

  // The game has ended: everything falls silent.
  suspend() {
    this.suspended = true;
    if (this.context) this.context.suspend();
  }

  fail(name, why) {
    if (this.failed.has(name)) return;
    this.failed.add(name);
    this.log(`audio: cannot play ${name}: ${why}`);
  }

  fetchBytes(name) {
    if (!this.bytes.has(name)) {
      this.bytes.set(name, fetch('assets/' + name.split('/').map(encodeURIComponent).join('/'))
        .then((r) => r.ok ? r.arrayBuffer() : Promise.reject(new Error(`HTTP ${r.status}`)))
        .catch((e) => { this.fail(name, e.message); return null; }));
    }
    return this.bytes.get(name);
  }

  buffer(name) {
    if (!this.context) return Promise.resolve(null);
    if (!this.decoded.has(name)) {
      const context = this.context;
      this.decoded.set(name, this.fetchBytes(name).then((bytes) => {
        if (!bytes) return null;
        // decodeAudioData takes the bytes over; a copy keeps them for a later context.
        return context.decodeAudioData(bytes.slice(0))
          .catch(() => { this.fail(name, 'not a sound the browser can decode'); return null; });
      }));
    }
    return this.decoded.get(name);
  }

  playMusic(file, loop) {
    this.stopSource();
    Object.assign(this.music, { file, loop, wanted: true, paused: false, offset: 0 });
    this.fetchBytes(file);
    this.startMusic();
  }

  startMusic() {
    const m = this.music;
    if (!this.context || !m.wanted || m.paused || !m.file) return;
    const token = ++m.token;
    this.buffer(m.file).then((buffer) => {
      if (token !== m.token || !buffer) return;
      const source = this.context.createBufferSource();
      source.buffer = buffer;
      source.loop = m.loop;
      source.connect(this.gain);
      source.onended = () => {
        if (m.source !== source) return;
        m.source = null;
        if (!m.loop) {
          m.wanted = false;
          this.onMusicEnded();
        }
      };
      const offset = buffer.duration > 0 ? m.offset % buffer.duration : 0;
      source.start(0, offset);
      m.source = source;
      m.startedAt = this.context.currentTime - offset;
    });
  }

  stopSource() {
    const m = this.music;
    ++m.token;
    if (m.source) {
      const s = m.source;
      m.source = null;
      s.onended = null;
      s.stop();
    }
  }

  stopMusic() {
    this.stopSource();
    this.music.wanted = false;
    this.music.paused = false;
  }

  pauseMusic() {
    const m = this.music;
    if (!m.wanted || m.paused) return;
    if (m.source) m.offset = this.context.currentTime - m.startedAt;
    this.stopSource();
    m.paused = true;
  }

  resumeMusic() {
    const m = this.music;
    if (!m.wanted || !m.paused) return;
    m.paused = false;
    this.startMusic();
  }

  setMusicVolume(volume) {
    this.music.volume = volume;
    if (this.gain) this.gain.gain.value = volume;
  }

  preload(name) {
    this.fetchBytes(name);
    this.buffer(name);
  }

  playEffect(name, loop) {
    if (!this.context || this.failed.has(name)) return 0;
    const id = this.nextId++;
    const asked = performance.now();
    this.pending.add(id);
    this.buffer(name).then((buffer) => {
      this.pending.delete(id);
      if (this.cancelled.delete(id) || !buffer) return;
      // A short effect decoded too late for its moment is left out rather than played late;
      // one whose moment came while the game was away has passed too.
      if (!loop && (this.effectsPaused || performance.now() - asked > 250)) return;
      if (this.effectsPaused) {
        this.heldEffects.set(id, { name, buffer, loop, offset: 0 });
        return;
      }
      this.startEffect(id, name, buffer, loop, 0);
      ++this.effectsStarted;
      this.startedByName.set(name, (this.startedByName.get(name) || 0) + 1);
    });
    return id;
  }

  startEffect(id, name, buffer, loop, offset) {
    const source = this.context.createBufferSource();
    source.buffer = buffer;
    source.loop = loop;
    source.connect(this.context.destination);
    source.onended = () => this.effects.delete(id);
    this.effects.set(id, { source, name, buffer, loop, startedAt: this.context.currentTime - offset, stopped: false });
    source.start(0, offset);
  }

  stopEffect(id) {
    const effect = this.effects.get(id);
    if (effect) {
      // It leaves the list when Web Audio says it has ended.
      if (!effect.stopped) effect.source.stop();
      effect.stopped = true;
    } else if (!this.heldEffects.delete(id) && this.pending.has(id)) {
      this.cancelled.add(id);
    }
  }

  // The game went to the background: every effect playing is stopped where it is and kept, to
  // go on from there when it comes back, unless it is stopped meanwhile.
  pauseEffects() {
    if (this.effectsPaused) return;
    this.effectsPaused = true;
    if (!this.context) return;
    for (const [id, e] of this.effects) {
      if (e.stopped) continue;
      const duration = e.buffer.duration;
      let offset = this.context.currentTime - e.startedAt;
      if (e.loop && duration > 0) offset %= duration;
      e.source.onended = null;
      e.source.stop();
      if (e.loop || offset < duration) this.heldEffects.set(id, { name: e.name, buffer: e.buffer, loop: e.loop, offset });
    }
    this.effects.clear();
  }

  resumeEffects() {
    if (!this.effectsPaused) return;
    this.effectsPaused = false;
    for (const [id, e] of this.heldEffects) this.startEffect(id, e.name, e.buffer, e.loop, e.offset);
    this.heldEffects.clear();
  }

  // A spoken caption on a voice of its own: a new one stops the one before; no effect is
  // stopped by it, nor it by an effect. It is not held while the game is away, as effects are.
  playVoice(name) {
    const token = ++this.voiceToken;
    if (this.voice) {
      this.voice.onended = null;
      this.voice.stop();
      this.voice = null;
    }
    if (!this.context || this.failed.has(name) || this.effectsPaused) return;
    this.buffer(name).then((buffer) => {
      if (token !== this.voiceToken || !buffer || this.effectsPaused) return;
      const source = this.context.createBufferSource();
      source.buffer = buffer;
      source.connect(this.context.destination);
      source.onended = () => { if (this.voice === source) this.voice = null; };
      source.start(0);
      this.voice = source;
      this.voicesStarted.push(name);
    });
  }

  // 'playing', 'held' (waiting for the game to come back) or 'none': for the test hook.
  effectState(id) { return this.effects.has(id) && !this.effects.get(id).stopped ? 'playing' : this.heldEffects.has(id) ? 'held' : 'none'; }
}
