/*
 * Adds decaying sine partials into a caller's buffer, and shapes finished buffers with edge fades
 * and peak scaling.
 */
#include "sound/Synth.h"

#include <algorithm>

namespace bake {

void fadeEdges(std::vector<float>& mono, double in, double out) {
  // Clamping to the buffer size keeps long fades in range; the outermost samples get a gain of
  // zero.
  size_t n = mono.size(), fi = std::min(n, samplesFor(in)), fo = std::min(n, samplesFor(out));
  for (size_t i = 0; i < fi; ++i) mono[i] *= static_cast<float>(0.5 - 0.5 * std::cos(M_PI * i / fi));
  for (size_t i = 0; i < fo; ++i) mono[n - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(M_PI * i / fo));
}

void addTone(std::vector<float>& out, double start, double freq, double amp,
             const std::vector<Partial>& partials, double attack) {
  size_t s0 = samplesFor(start);
  for (const Partial& p : partials) {
    // After seven decay times about 0.1% remains, so stopping there is inaudible.
    size_t len = samplesFor(attack + p.decay * 7);
    double f = freq * p.ratio;
    // Skips partials above about 20 kHz, which keeps them under the 22.05 kHz limit where they
    // would alias.
    if (f >= kRate / 2.2) continue;
    double w = 2 * M_PI * f / kRate;
    for (size_t i = 0; i < len && s0 + i < out.size(); ++i) {
      double t = static_cast<double>(i) / kRate;
      out[s0 + i] += static_cast<float>(amp * p.amp * envAD(t, attack, p.decay) * std::sin(w * i));
    }
  }
}

std::vector<Partial> marimba() { return {{1, 1, 0.45}, {3.93, 0.22, 0.09}, {9.2, 0.05, 0.03}}; }
std::vector<Partial> bell() { return {{1, 1, 0.9}, {2.01, 0.35, 0.6}, {3.0, 0.18, 0.35}, {4.17, 0.1, 0.2}}; }
std::vector<Partial> softPluck() { return {{1, 1, 0.35}, {2, 0.3, 0.18}, {3, 0.12, 0.1}}; }

// Note 69 is 440 Hz and twelve steps double it, so 81 gives 880 Hz.
double noteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

float peakOf(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

void normalize(std::vector<float>& s, double dbfs) {
  float p = peakOf(s);
  // Silence has no peak to scale from and would divide by zero.
  if (p <= 0) return;
  float k = static_cast<float>(std::pow(10.0, dbfs / 20) / p);
  for (float& v : s) v *= k;
}

}  // namespace bake
