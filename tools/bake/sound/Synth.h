// Small deterministic synthesis kit for the package's sounds: a seeded noise source, simple
// filters, envelopes and voices, all writing into float buffers at 44.1 kHz.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace bake {

inline constexpr int kRate = 44100;

// Mono or interleaved stereo samples in -1..1.
struct Sound {
  int channels = 1;
  std::vector<float> samples;
  size_t frames() const { return samples.size() / channels; }
};

class Noise {
 public:
  explicit Noise(uint32_t seed) : s_(seed * 747796405u + 2891336453u) {}
  // Uniform in -1..1.
  float next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return static_cast<float>(s_ % 2000001u) / 1000000.0f - 1.0f;
  }
  // Uniform in 0..1.
  float unit() { return (next() + 1) * 0.5f; }

 private:
  uint32_t s_;
};

// One-pole low-pass; cutoff in Hz.
class LowPass {
 public:
  void set(double hz) { a_ = 1 - std::exp(-2 * M_PI * hz / kRate); }
  float process(float x) { return y_ += static_cast<float>(a_) * (x - y_); }

 private:
  double a_ = 1;
  float y_ = 0;
};

// Band-pass (biquad, constant peak gain).
class BandPass {
 public:
  void set(double hz, double q) {
    double w = 2 * M_PI * hz / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    b0_ = alpha / a0;
    b2_ = -alpha / a0;
    a1_ = -2 * std::cos(w) / a0;
    a2_ = (1 - alpha) / a0;
  }
  float process(float x) {
    double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
  }

 private:
  double b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

inline size_t samplesFor(double seconds) { return static_cast<size_t>(seconds * kRate); }

// Attack-decay envelope: rises over `attack` seconds (smoothly) then decays exponentially with
// time constant `decay`.
inline float envAD(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return static_cast<float>(0.5 - 0.5 * std::cos(M_PI * t / attack));
  return static_cast<float>(std::exp(-(t - attack) / decay));
}

// Smooth fade-in over the first `in` and fade-out over the last `out` seconds of a buffer.
void fadeEdges(std::vector<float>& mono, double in, double out);

// A struck bell or marimba tone added into `out` starting at `start` seconds.
// `partials` are frequency ratios with their amplitudes and decay times.
struct Partial {
  double ratio, amp, decay;
};
void addTone(std::vector<float>& out, double start, double freq, double amp,
             const std::vector<Partial>& partials, double attack = 0.004);

std::vector<Partial> marimba();
std::vector<Partial> bell();
std::vector<Partial> softPluck();

double noteHz(int midi);

// Peak of the absolute sample values.
float peakOf(const std::vector<float>& s);
// Scales so the peak sits at `dbfs` (negative).
void normalize(std::vector<float>& s, double dbfs);

}  // namespace bake
