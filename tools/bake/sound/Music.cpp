// The background melody: 16 bars at 120 beats a minute (exactly 32 seconds), a marimba tune
// over broken chords and a soft bass. Notes that ring past the end are folded into the start
// and the echo wraps around too, so the file loops without a seam.
#include <sstream>
#include <string>

#include "sound/Sounds.h"

namespace bake {

namespace {

constexpr double kBeat = 0.5;
constexpr int kBars = 16;

int parseNote(const std::string& s) {
  static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  int n = base[s[0] - 'A'];
  size_t i = 1;
  if (i < s.size() && s[i] == '#') {
    ++n;
    ++i;
  }
  int octave = s[i] - '0';
  return 12 * (octave + 1) + n;
}

// Root, third, fifth (MIDI, around octave 4) of each bar's chord.
struct Chord {
  int root, third, fifth;
};

}  // namespace

Sound makeMusic() {
  const char* melody[kBars] = {
      "E5 - G5 - C6 - G5 -",  "A5 - G5 E5 - - C5 -",  "F5 - A5 - C6 - A5 G5", "G5 - - - D5 - - -",
      "E5 - G5 - E5 D5 C5 -", "A4 - C5 - E5 - D5 -",  "F5 - E5 - D5 - F5 -",  "G5 - - - B4 - D5 -",
      "A5 - G5 F5 A5 - C6 -", "B5 - A5 G5 D5 - G5 -", "G5 - E5 - B4 - E5 -",  "C6 - B5 A5 E5 - - -",
      "F5 - A5 - C6 - D6 -",  "B5 - G5 - D5 - F5 -",  "E5 - G5 - C6 - E6 -",  "D6 - C6 - G5 - - -",
  };
  const Chord C{60, 64, 67}, Am{57, 60, 64}, F{53, 57, 60}, G{55, 59, 62}, Dm{50, 53, 57}, Em{52, 55, 59};
  const Chord chords[kBars] = {C, Am, F, G, C, Am, Dm, G, F, G, Em, Am, F, G, C, G};

  const size_t loop = samplesFor(kBars * 4 * kBeat);
  const double tail = 5.0;
  std::vector<float> left(loop + samplesFor(tail)), right(left.size());
  auto both = [&](double at, int midi, double amp, const std::vector<Partial>& voice, double pan) {
    // pan: -1 left .. 1 right, equal power.
    double a = (pan + 1) * M_PI / 4;
    addTone(left, at, noteHz(midi), amp * std::cos(a), voice, 0.006);
    addTone(right, at, noteHz(midi), amp * std::sin(a), voice, 0.006);
  };
  const std::vector<Partial> tune = {{1, 1, 0.55}, {2.0, 0.12, 0.4}, {3.93, 0.2, 0.12}, {9.2, 0.03, 0.04}};
  const std::vector<Partial> keys = {{1, 1, 0.35}, {3.93, 0.15, 0.08}};
  const std::vector<Partial> bass = {{1, 1, 0.6}, {2, 0.25, 0.3}, {3, 0.08, 0.15}};

  for (int bar = 0; bar < kBars; ++bar) {
    double barStart = bar * 4 * kBeat;
    std::istringstream in(melody[bar]);
    std::string tok;
    for (int slot = 0; in >> tok; ++slot) {
      if (tok == "-") continue;
      both(barStart + slot * kBeat / 2, parseNote(tok), 0.32, tune, 0.25);
    }
    const Chord& c = chords[bar];
    int pattern[8] = {c.root, c.fifth, c.third + 12, c.fifth, c.root + 12, c.fifth, c.third + 12, c.fifth};
    for (int i = 0; i < 8; ++i)
      both(barStart + i * kBeat / 2, pattern[i] - 12, i % 2 ? 0.09 : 0.12, keys, -0.35);
    both(barStart, c.root - 24, 0.3, bass, 0);
    both(barStart + 2 * kBeat, c.fifth - 24, 0.22, bass, 0);
    // A soft bell on the first beat of every other bar.
    if (bar % 2 == 0) both(barStart, c.root + 24, 0.06, bell(), 0.6);
  }

  // Fold the ringing tail into the head.
  for (size_t i = loop; i < left.size(); ++i) {
    left[i - loop] += left[i];
    right[i - loop] += right[i];
  }
  left.resize(loop);
  right.resize(loop);

  // A wrapping echo across the channels (three eighths), for a little space.
  const size_t d = samplesFor(kBeat * 1.5);
  std::vector<float> outL(loop), outR(loop);
  for (size_t i = 0; i < loop; ++i) {
    size_t j = (i + loop - d) % loop, k = (i + 2 * loop - 2 * d) % loop;
    outL[i] = left[i] + 0.22f * right[j] + 0.08f * left[k];
    outR[i] = right[i] + 0.22f * left[j] + 0.08f * right[k];
  }

  Sound s;
  s.channels = 2;
  s.samples.resize(loop * 2);
  for (size_t i = 0; i < loop; ++i) {
    s.samples[2 * i] = outL[i];
    s.samples[2 * i + 1] = outR[i];
  }
  normalize(s.samples, -4.0);
  return s;
}

}  // namespace bake
