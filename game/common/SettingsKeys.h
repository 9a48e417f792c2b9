// The keys of the settings store that carry the recipe from step to step and the switches that
// outlive a run. Every scene reads and writes the store through these names only; integers
// default to 0 and booleans to false when a key was never written.
#pragma once

namespace gumdrop::keys {

// Integers of the recipe, written by one step and read by a later one.
inline constexpr const char* gameType = "gameType";  // 1 = instant juice, anything else = from scratch
inline constexpr const char* shape = "shape";        // mold 1 to 6
inline constexpr const char* flavor = "flavor";      // flavor 1 to 19
inline constexpr const char* stick = "stick";        // stick 1 to 37

// Booleans that persist across runs.
inline constexpr const char* muteMusic = "mute_music";
inline constexpr const char* setup1 = "setup_1";  // first-run initialisation done
inline constexpr const char* helpGarbage = "help_garbage";
// The family's language (a code such as "de"; a text) and whether captions are spoken, which
// the player shells turn on for a new player.
inline constexpr const char* language = "language";
inline constexpr const char* speakCaptions = "speak_captions";
// The store links wait behind a question for an adult; the player shells turn it on for a new
// player.
inline constexpr const char* parentalGate = "parental_gate";

// Written by the platform shell. The masks take the frame's own pixels per point, not `retina`.
inline constexpr const char* adHeight = "adHeight";  // banner strip height in design points
inline constexpr const char* retina = "retina";      // two pixels per point

// Path numbers stored under gameType.
inline constexpr int pathInstant = 1;
inline constexpr int pathFromScratch = 2;

}  // namespace gumdrop::keys
