// The functions the WebAssembly shell calls (WebBridge.h). Each forwards to the page's object
// `Module.page` (gumdrop-page.js), which owns the canvas, the sound and the storage.
mergeInto(LibraryManager.library, {
  gd_page_log: function (line) {
    Module.page.log(UTF8ToString(line));
  },
  gd_page_open_link: function (url) {
    Module.page.openLink(UTF8ToString(url));
  },
  gd_page_music_play: function (file, loop) {
    Module.page.sound.playMusic(UTF8ToString(file), loop !== 0);
  },
  gd_page_music_stop: function () {
    Module.page.sound.stopMusic();
  },
  gd_page_music_pause: function () {
    Module.page.sound.pauseMusic();
  },
  gd_page_music_resume: function () {
    Module.page.sound.resumeMusic();
  },
  gd_page_music_volume: function (volume) {
    Module.page.sound.setMusicVolume(volume);
  },
  gd_page_effect_preload: function (file) {
    Module.page.sound.preload(UTF8ToString(file));
  },
  gd_page_effect_play: function (file, loop) {
    return Module.page.sound.playEffect(UTF8ToString(file), loop !== 0);
  },
  gd_page_effect_stop: function (id) {
    Module.page.sound.stopEffect(id >>> 0);
  },
  gd_page_effects_pause: function () {
    Module.page.sound.pauseEffects();
  },
  gd_page_voice_play: function (file) {
    Module.page.sound.playVoice(UTF8ToString(file));
  },
  gd_page_effects_resume: function () {
    Module.page.sound.resumeEffects();
  },
  gd_page_offer_picture: function (bytes, length) {
    // A page of its own (a test's) may offer no pictures.
    if (Module.page.offerPicture) Module.page.offerPicture(HEAPU8.slice(bytes, bytes + length));
  },
  gd_page_store_file: function (name, bytes, length) {
    Module.page.storeFile(UTF8ToString(name), HEAPU8.slice(bytes, bytes + length));
  },
});
