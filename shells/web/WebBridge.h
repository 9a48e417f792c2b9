// What the page's script (page/library.js) does for the shell: the functions it provides to
// the WebAssembly code. Names are package names; strings are UTF-8.
#pragma once

extern "C" {

// One diagnostic line on the browser's console.
void gd_page_log(const char* line);
// Opens an http or https link in a new tab without an opener; logs and ignores any other.
void gd_page_open_link(const char* url);

// Web Audio: music and effects decoded from the package's MP3 files.
void gd_page_music_play(const char* file, int loop);
void gd_page_music_stop();
void gd_page_music_pause();
void gd_page_music_resume();
void gd_page_music_volume(float volume);
void gd_page_effect_preload(const char* file);
// Returns a handle, never 0.
unsigned gd_page_effect_play(const char* file, int loop);
void gd_page_effect_stop(unsigned id);
// Every effect playing holds its place until resumed; one stopped meanwhile stays stopped.
void gd_page_effects_pause();
void gd_page_effects_resume();
// A spoken caption, by its path in the package ("de/say-choose-your-mold.mp3"), on a voice of
// its own: a new one stops the one before, and it never stops an effect.
void gd_page_voice_play(const char* file);

// Keeps one file of the data folder in the browser's storage, replacing its previous
// contents in one step.
void gd_page_store_file(const char* name, const char* bytes, int length);
// Offers a picture (PNG bytes) for the player to save, through a link beside the canvas.
void gd_page_offer_picture(const unsigned char* bytes, int length);
}
