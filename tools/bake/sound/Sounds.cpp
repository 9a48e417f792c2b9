/*
 * Synthesizes each sound effect as a mono float buffer and hands it out by file name. A recipe
 * starts from silence, layers tones, pitch glides, filtered noise and grains by adding them in,
 * and mostly fades the edges before a final normalization sets the peak. Scaling comes last
 * because fades and overlapping layers both change the peak. Seeds and timings are constants, so a
 * recipe has no state carried between calls. The name table at the end drives both the listing and
 * the lookup.
 */
#include "sound/Sounds.h"

#include <algorithm>
#include <functional>
#include <map>

namespace bake {

namespace {

constexpr double kEffectPeakDb = -3.0;

using Buffer = std::vector<float>;

// Zero filling matters because the voices add to what is already in the buffer.
Buffer silence(double seconds) { return Buffer(samplesFor(seconds), 0.0f); }

// The buffer arrives by value, so scaling touches only this copy. An all-zero buffer passes
// through unscaled.
Sound mono(Buffer b, double peakDb = kEffectPeakDb) {
  normalize(b, peakDb);
  return {1, std::move(b)};
}

// Filtered noise whose band and loudness follow functions of time (seconds).
void addNoise(Buffer& out, double start, double length, uint32_t seed,
              const std::function<double(double)>& hz, double q, const std::function<double(double)>& amp) {
  Noise n(seed);
  BandPass bp;
  // The start must not be negative, since it is converted to an unsigned index. Anything running
  // past the end of the buffer is cut off there.
  size_t s0 = samplesFor(start), len = samplesFor(length);
  for (size_t i = 0; i < len && s0 + i < out.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    // Retuning every 32 samples, about 0.7 ms, saves trigonometry while still following the sweep.
    // It also happens at sample 0, without which the filter's zero coefficients would output
    // silence.
    if (i % 32 == 0) bp.set(hz(t), q);
    out[s0 + i] += static_cast<float>(bp.process(n.next()) * amp(t));
  }
}

// A sine whose pitch glides exponentially from f0 to f1 over its length, with an AD envelope.
void addGlide(Buffer& out, double start, double length, double f0, double f1, double amp, double attack,
              double decay) {
  size_t s0 = samplesFor(start), len = samplesFor(length);
  double phase = 0;
  for (size_t i = 0; i < len && s0 + i < out.size(); ++i) {
    double t = static_cast<double>(i) / kRate, u = t / length;
    // Both frequencies must be positive. Halfway from 720 to 380 Hz this gives their geometric
    // mean, about 523 Hz.
    double f = f0 * std::pow(f1 / f0, u);
    // Phase is accumulated because the frequency changes per sample; computing it as frequency
    // times time would bend the glide wrongly.
    phase += 2 * M_PI * f / kRate;
    // A linear ramp over the last 10 ms avoids a click when the decay is still loud at the cut, as
    // with a 0.4 s glide decaying over 0.3 s, which has about 27% left.
    double fadeOut = std::min(1.0, (length - t) / 0.01);
    out[s0 + i] += static_cast<float>(amp * envAD(t, attack, decay) * fadeOut * std::sin(phase));
  }
}

// Short crackle grains (crunch, sugar, clicks).
void addGrains(Buffer& out, double start, double length, int count, uint32_t seed, double hz, double q,
               double grainLen, double amp, const std::function<double(double)>& density) {
  Noise pick(seed);
  for (int g = 0; g < count; ++g) {
    double at = start + pick.unit() * length;
    // Density is the chance of keeping a grain at that relative position, so 1.0 keeps all of
    // them. A rejected grain uses fewer random draws, so changing the density also reshuffles the
    // grains after it.
    if (pick.unit() > density((at - start) / length)) continue;
    double a = amp * (0.4 + 0.6 * pick.unit());
    double f = hz * (0.7 + 0.6 * pick.unit());
    // Adding the index gives each grain of this call its own noise seed; otherwise all would share
    // one waveform.
    addNoise(
        out, at, grainLen, seed * 31 + g, [f](double) { return f; }, q,
        [a, grainLen](double t) { return a * envAD(t, 0.0008, grainLen / 4); });
  }
}

Sound button() {
  Buffer b = silence(0.22);
  addGlide(b, 0, 0.2, 720, 380, 0.8, 0.003, 0.05);
  // Doubling both end pitches keeps this layer exactly an octave above the first throughout.
  addGlide(b, 0, 0.2, 1440, 760, 0.15, 0.003, 0.03);
  fadeEdges(b, 0.002, 0.02);
  return mono(b);
}

Sound click() {
  Buffer b = silence(0.09);
  addTone(b, 0, 1900, 0.6, {{1, 1, 0.012}, {2.7, 0.4, 0.006}}, 0.0008);
  addNoise(
      b, 0, 0.03, 7, [](double) { return 4000; }, 2, [](double t) { return 0.4 * envAD(t, 0.0005, 0.004); });
  fadeEdges(b, 0.001, 0.01);
  return mono(b, -6);
}

Sound move() {
  Buffer b = silence(0.42);
  // The band rises from 500 to 3000 Hz while a half sine swells and fades the loudness.
  addNoise(
      b, 0, 0.42, 11, [](double t) { return 500 * std::pow(6.0, t / 0.42); }, 1.4,
      [](double t) { return std::sin(M_PI * std::min(1.0, t / 0.42)) * 0.9; });
  fadeEdges(b, 0.01, 0.05);
  return mono(b, -6);
}

Sound itemChoose() {
  Buffer b = silence(0.9);
  addTone(b, 0, noteHz(84), 0.5, bell());
  addTone(b, 0.09, noteHz(88), 0.5, bell());
  addTone(b, 0.18, noteHz(91), 0.45, bell());
  // Bell partials ring for seconds, far beyond this 0.9 s buffer, so the closing fade is what
  // prevents an abrupt cut.
  fadeEdges(b, 0.002, 0.15);
  return mono(b);
}

Sound nextShow() {
  Buffer b = silence(1.3);
  int notes[] = {79, 84, 88, 91, 96};
  for (int i = 0; i < 5; ++i) addTone(b, i * 0.07, noteHz(notes[i]), 0.4, bell());
  addTone(b, 0.35, noteHz(96), 0.25, {{1, 1, 0.8}, {2.76, 0.3, 0.4}});
  fadeEdges(b, 0.002, 0.3);
  return mono(b);
}

// The density ramps up over the first sixth and down over the last third, averaging 0.75, so about
// 675 of the 900 grains are expected to sound.
Sound sugar() {
  Buffer b = silence(1.5);
  // A soft sandy pour: dense tiny grains over a hush.
  addGrains(b, 0, 1.35, 900, 21, 6500, 3, 0.006, 0.5,
            [](double u) { return std::min(1.0, std::min(u * 6, (1 - u) * 3)); });
  addNoise(
      b, 0, 1.45, 22, [](double) { return 3500; }, 0.8,
      [](double t) { return 0.12 * std::sin(M_PI * std::min(1.0, t / 1.45)); });
  fadeEdges(b, 0.02, 0.2);
  return mono(b, -3);
}

// Seamless stove hiss: noise with a slow flicker, rendered longer than the loop and folded so
// its tail crossfades into its head.
Sound stove() {
  const double loop = 3.0, fold = 0.5;
  Buffer b = silence(loop + fold);
  // The flicker has a 1.5 s period, exactly two cycles per 3 s loop, so the tail and head are in
  // the same phase where they are blended.
  addNoise(
      b, 0, loop + fold, 31, [](double) { return 1800; }, 0.6,
      [](double t) { return 0.35 + 0.06 * std::sin(2 * M_PI * t * 2 / 3.0); });
  addGrains(b, 0, loop + fold, 60, 32, 2500, 4, 0.01, 0.4, [](double) { return 1.0; });
  Buffer out(samplesFor(loop));
  size_t n = out.size(), f = samplesFor(fold);
  for (size_t i = 0; i < n; ++i) out[i] = b[i];
  // The first output sample becomes b[n], the natural successor of b[n - 1] at the loop's end,
  // which hides the seam. The rendered buffer must hold at least n + f samples.
  for (size_t i = 0; i < f; ++i) {
    double u = static_cast<double>(i) / f;
    // Equal-power crossfade of the rendered tail (after the loop end) into the head.
    out[i] = static_cast<float>(b[i] * std::sin(M_PI / 2 * u) + b[n + i] * std::cos(M_PI / 2 * u));
  }
  // No edge fades here: they would make a dip at every repeat.
  return mono(out, -8);
}

Sound water() {
  Buffer b = silence(2.0);
  addNoise(
      b, 0, 1.9, 41, [](double t) { return 900 + 300 * std::sin(t * 9); }, 1.2,
      [](double t) { return 0.6 * std::min(1.0, t / 0.15) * std::min(1.0, (1.9 - t) / 0.5); });
  Noise pick(42);
  // Each bubble draws its time and then its pitch, and rises to 1.9 times that pitch. The latest
  // possible one ends near 1.72 s, inside the buffer.
  for (int i = 0; i < 26; ++i) {
    double at = 0.05 + pick.unit() * 1.6, f = 350 + pick.unit() * 500;
    addGlide(b, at, 0.07, f, f * 1.9, 0.25, 0.004, 0.03);
  }
  fadeEdges(b, 0.02, 0.25);
  return mono(b, -4);
}

Sound mixing() {
  Buffer b = silence(1.0);
  addNoise(
      b, 0, 0.95, 51, [](double t) { return 400 + 500 * std::sin(M_PI * t / 0.95); }, 1.5,
      [](double t) { return 0.7 * std::pow(std::sin(M_PI * t / 0.95), 2); });
  addGlide(b, 0.15, 0.12, 240, 420, 0.35, 0.01, 0.05);
  addGlide(b, 0.45, 0.12, 200, 380, 0.3, 0.01, 0.05);
  fadeEdges(b, 0.02, 0.1);
  return mono(b, -4);
}

Sound fruitCut(int variant) {
  Buffer b = silence(0.55);
  // Variant 1 sweeps up to 10500 Hz and any other value to 8700 Hz; the variant also shifts both
  // noise seeds.
  double sweepUp = variant == 1 ? 1.0 : 0.8;
  addNoise(
      b, 0, 0.16, 60 + variant, [sweepUp](double t) { return 1500 + 9000 * sweepUp * t / 0.16; }, 1.2,
      [](double t) { return 0.8 * std::sin(M_PI * t / 0.16); });
  // The juicy squish.
  addNoise(
      b, 0.1, 0.35, 70 + variant, [](double t) { return 700 - 800 * t; }, 2.5,
      [](double t) { return 0.7 * envAD(t, 0.005, 0.08); });
  addGlide(b, 0.11, 0.15, variant == 1 ? 300 : 260, 130, 0.4, 0.004, 0.05);
  fadeEdges(b, 0.003, 0.08);
  return mono(b, -4);
}

// Ticks of a wind-up timer while the arm turns (8.2 s), then a bell.
Sound timer() {
  Buffer b = silence(10.0);
  // The last of the 33 ticks falls at 8.05 s, leaving a short gap before the bell at 8.25 s.
  for (int i = 0; i < 33; ++i) {
    double at = 0.05 + i * 0.25;
    double f = (i % 2 == 0) ? 2600 : 2200;
    addTone(b, at, f, 0.35, {{1, 1, 0.008}, {1.6, 0.5, 0.005}}, 0.0005);
  }
  addTone(b, 8.25, noteHz(88), 0.7, bell());
  addTone(b, 8.25, noteHz(100), 0.3, bell());
  addTone(b, 8.55, noteHz(88), 0.5, bell());
  fadeEdges(b, 0.002, 0.5);
  return mono(b, -4);
}

Sound fanfare() {
  Buffer b = silence(2.6);
  int arp[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) addTone(b, i * 0.12, noteHz(arp[i]), 0.5, marimba());
  // The chord enters after the last arpeggio note at 0.36 s, over a low plucked note.
  for (int n : {72, 76, 79, 84, 88}) addTone(b, 0.55, noteHz(n), 0.28, bell());
  addTone(b, 0.55, noteHz(48), 0.5, softPluck());
  // A little sparkle on top.
  for (int i = 0; i < 6; ++i) addTone(b, 0.6 + i * 0.06, noteHz(96 + (i % 3) * 4), 0.12, bell());
  fadeEdges(b, 0.002, 0.6);
  return mono(b);
}

Sound jingle() {
  Buffer b = silence(3.0);
  int notes[] = {67, 72, 76, 79};
  for (int i = 0; i < 4; ++i) addTone(b, i * 0.16, noteHz(notes[i]), 0.5, marimba());
  for (int n : {72, 76, 79, 84}) addTone(b, 0.7, noteHz(n), 0.3, bell());
  addTone(b, 0.7, noteHz(48), 0.5, softPluck());
  // The modulo plays notes 100, 97, 94, 91 twice.
  for (int i = 0; i < 8; ++i) addTone(b, 0.75 + i * 0.05, noteHz(100 - (i % 4) * 3), 0.08, bell());
  fadeEdges(b, 0.002, 0.8);
  return mono(b);
}

Sound eat() {
  Buffer b = silence(0.45);
  // Density falls from 1 to 0.3, so the crunch thins out and roughly 45 of 70 grains are expected.
  addGrains(b, 0, 0.3, 70, 81, 3000, 2, 0.012, 0.9, [](double u) { return 1 - u * 0.7; });
  addGlide(b, 0, 0.12, 160, 70, 0.6, 0.002, 0.04);
  addNoise(
      b, 0, 0.06, 82, [](double) { return 900; }, 1, [](double t) { return 0.6 * envAD(t, 0.001, 0.015); });
  fadeEdges(b, 0.001, 0.08);
  return mono(b, -4);
}

Sound toppingApply() {
  Buffer b = silence(0.35);
  addGlide(b, 0, 0.12, 300, 700, 0.7, 0.003, 0.04);
  addTone(b, 0.04, noteHz(93), 0.25, bell());
  fadeEdges(b, 0.002, 0.1);
  return mono(b);
}

Sound trash() {
  Buffer b = silence(0.8);
  // The falling glide overlaps the impact at 0.38 s by 20 ms, so no gap separates them.
  addGlide(b, 0, 0.4, 900, 180, 0.5, 0.01, 0.3);
  addNoise(
      b, 0.38, 0.3, 91, [](double) { return 500; }, 1.5,
      [](double t) { return 0.9 * envAD(t, 0.002, 0.05); });
  addTone(b, 0.38, 180, 0.5, {{1, 1, 0.06}, {2.4, 0.4, 0.03}}, 0.002);
  fadeEdges(b, 0.005, 0.1);
  return mono(b, -4);
}

Sound coating() {
  Buffer b = silence(1.2);
  // A shaker: bursts of bright grains in a swinging rhythm.
  for (int k = 0; k < 4; ++k)
    addGrains(b, k * 0.25, 0.16, 140, 100 + k, 7000, 3, 0.005, 0.6, [](double u) { return 1 - u * 0.6; });
  fadeEdges(b, 0.005, 0.15);
  return mono(b, -3);
}

Sound dispenser() {
  Buffer b = silence(0.7);
  for (int i = 0; i < 4; ++i)
    addNoise(
        b, i * 0.06, 0.03, 110 + i, [](double) { return 2200; }, 3,
        [](double t) { return 0.8 * envAD(t, 0.0008, 0.006); });
  addGlide(b, 0.26, 0.14, 260, 620, 0.6, 0.004, 0.06);
  addTone(b, 0.3, noteHz(86), 0.25, bell());
  fadeEdges(b, 0.002, 0.12);
  return mono(b, -4);
}

const std::map<std::string, std::function<Sound()>>& recipes() {
  // Built once on first use. Each entry holds a function, so nothing is rendered until it is
  // requested.
  static const std::map<std::string, std::function<Sound()>> r = {
      {"qmtag.mp3", jingle},
      {"move.mp3", move},
      {"button.mp3", button},
      {"click.mp3", click},
      {"itemchoose.mp3", itemChoose},
      {"sugar.mp3", sugar},
      {"stove.mp3", stove},
      {"water.mp3", water},
      {"mixing.mp3", mixing},
      {"nextshow.mp3", nextShow},
      {"fruitcut-1.mp3", [] { return fruitCut(1); }},
      {"fruitcut-2.mp3", [] { return fruitCut(2); }},
      {"timer.mp3", timer},
      {"lollipopmade.mp3", fanfare},
      {"eat.mp3", eat},
      {"toppingapply.mp3", toppingApply},
      {"trash.mp3", trash},
      {"coating.mp3", coating},
      {"dispencer.mp3", dispenser},
      {"music.mp3", makeMusic},
  };
  return r;
}

}  // namespace

std::vector<std::string> soundNames() {
  std::vector<std::string> n;
  // The map iterates in key order, so names come out sorted, not in table order.
  for (const auto& [name, fn] : recipes()) n.push_back(name);
  return n;
}

Sound makeSound(const std::string& name) {
  auto it = recipes().find(name);
  // The default result has one channel and no samples, so its frame count is a valid zero.
  if (it == recipes().end()) return {};
  return it->second();
}

}  // namespace bake
