// Every sound decodes at 44.1 kHz, stays under the peak limit after encoding, and has a
// length that suits its use.
#include <gtest/gtest.h>
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "package.h"

namespace {

struct Decoded {
  int rate = 0, channels = 0;
  size_t frames = 0;
  double peakDb = -200;
};

Decoded decode(const std::string& name) {
  Decoded d;
  std::ifstream in(std::string(GUMDROP_ASSETS_DIR) + "/" + name, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) return d;
  hip_t hip = hip_decode_init();
  std::vector<short> left(1152 * 4), right(1152 * 4);
  int peak = 0;
  mp3data_struct info{};
  auto take = [&](int n) {
    if (info.header_parsed) {
      d.rate = info.samplerate;
      d.channels = info.stereo;
    }
    for (int i = 0; i < n; ++i) {
      peak = std::max(peak, std::abs(static_cast<int>(left[i])));
      if (d.channels == 2) peak = std::max(peak, std::abs(static_cast<int>(right[i])));
    }
    if (n > 0) d.frames += n;
  };
  // Each call gives at most one frame; the info frame at the start gives none, so a single
  // empty answer does not mean the end.
  for (size_t pos = 0; pos < bytes.size(); pos += 4096) {
    size_t chunk = std::min<size_t>(bytes.size() - pos, 4096);
    int n = hip_decode1_headers(hip, bytes.data() + pos, chunk, left.data(), right.data(), &info);
    for (take(n); n > 0; take(n))
      n = hip_decode1_headers(hip, bytes.data(), 0, left.data(), right.data(), &info);
  }
  for (int empty = 0; empty < 3;) {
    int n = hip_decode1_headers(hip, bytes.data(), 0, left.data(), right.data(), &info);
    take(n);
    empty = n > 0 ? 0 : empty + 1;
  }
  hip_decode_exit(hip);
  if (peak > 0) d.peakDb = 20 * std::log10(peak / 32768.0);
  return d;
}

}  // namespace

TEST(Sounds, DecodeUnderThePeakLimitWithFittingLengths) {
  for (const auto& n : packageNames()) {
    if (n.kind != "sound") continue;
    Decoded d = decode(n.name);
    double seconds = d.rate ? static_cast<double>(d.frames) / d.rate : 0;
    EXPECT_EQ(d.rate, 44100) << n.name;
    EXPECT_LE(d.peakDb, -1.0) << n.name;
    EXPECT_GT(d.peakDb, -30.0) << n.name << " is nearly silent";
    if (n.name == "music.mp3")
      EXPECT_GE(seconds, 30) << n.name;
    else
      EXPECT_LT(seconds, 12) << n.name;
    EXPECT_GT(seconds, 0.05) << n.name;
  }
}
