/*
 * Speaks a caption by running an external synthesizer and turning its WAV file into levelled
 * samples. speak writes the text into the scratch folder, completes the command from voiceFor with
 * the file names, runs it, then reads, resamples, scales and fades the result. The file names are
 * fixed, so calls running at the same time need separate scratch folders.
 */
#include "lang/Voice.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

extern char** environ;

namespace bake {

namespace {

// The espeak-ng voice of each language: Brazilian Portuguese, which most speakers use.
std::string espeakVoice(const std::string& code) { return code == "pt" ? "pt-br" : code; }

// Starts the program without a shell, so spaces, quotes and parentheses in the arguments need no
// escaping. It blocks until the program ends, and the program's own output is discarded.
bool run(const std::vector<std::string>& args, std::string* error) {
  // These pointers lead into the strings of `args`, which must stay unchanged until the spawn
  // returns; the null marks the end of the list.
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself, so the message uses `rc` and not errno.
  if (rc != 0) {
    *error = args[0] + " cannot be run (" + std::strerror(rc) + "); scripts/install-deps installs it";
    return false;
  }
  int status = 0;
  // A signal can interrupt the wait with EINTR; the loop then waits again, so the exit status is
  // still collected.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) {
      *error = "waiting for " + args[0] + " failed";
      return false;
    }
  // A program killed by a signal has not exited normally and counts as failed too.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    *error = args[0] + " failed";
    return false;
  }
  return true;
}

// The top byte is widened to unsigned before its shift, since 128 or more shifted by 24 does not
// fit a signed int.
uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

// 16-bit PCM WAV, mono or the first channel of more, as floats.
bool readWav(const std::string& path, std::vector<float>* samples, int* rate, std::string* error) {
  std::ifstream f(path, std::ios::binary);
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // A file that could not be opened gives an empty buffer and is caught here as well.
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4)) {
    *error = "the synthesizer wrote no WAV file";
    return false;
  }
  int channels = 0, bits = 0;
  for (size_t at = 12; at + 8 <= b.size();) {
    uint32_t size = le32(&b[at + 4]);
    const unsigned char* body = &b[at + 8];
    // The size in the chunk header may exceed what the file holds, so reading is limited to the
    // bytes present.
    size_t avail = std::min<size_t>(size, b.size() - at - 8);
    if (!std::memcmp(&b[at], "fmt ", 4) && avail >= 16) {
      channels = le16(body + 2);
      *rate = int(le32(body + 4));
      bits = le16(body + 14);
      if (le16(body) != 1 || bits != 16 || channels < 1) {
        *error = "the synthesizer's WAV is not 16-bit PCM";
        return false;
      }
    } else if (!std::memcmp(&b[at], "data", 4) && channels) {
      // A frame is two bytes for each channel: 100 bytes of stereo make 25 frames, and the loop
      // takes the first sample of each.
      size_t frames = avail / (2 * size_t(channels));
      samples->resize(frames);
      for (size_t i = 0; i < frames; ++i)
        (*samples)[i] = float(int16_t(le16(body + i * 2 * channels))) / 32768.f;
      return *rate > 0;
    }
    at += 8 + size + (size & 1);
  }
  *error = "the synthesizer's WAV has no samples";
  return false;
}

// Catmull-Rom interpolation to kRate.
std::vector<float> resample(const std::vector<float>& in, int rate) {
  if (rate == kRate || in.empty()) return in;
  size_t n = size_t(double(in.size()) * kRate / rate);
  std::vector<float> out(n);
  // Clamping the index repeats the first and last samples, so the curve has four points even at
  // the ends.
  auto at = [&](long i) { return in[size_t(std::clamp<long>(i, 0, long(in.size()) - 1))]; };
  for (size_t k = 0; k < n; ++k) {
    double x = double(k) * rate / kRate;
    long i = long(x);
    float t = float(x - double(i));
    float p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    // At t = 0 this gives p1 and at t = 1 it gives p2, so the curve passes through the input
    // samples.
    out[k] = p1 + 0.5f * t * (p2 - p0 + t * (2 * p0 - 5 * p1 + 4 * p2 - p3 + t * (3 * (p1 - p2) + p3 - p0)));
  }
  return out;
}

}  // namespace

VoiceSetup voiceFor(const std::string& code) {
  if (code == "en")
    return {{"text2wave", "-eval", "(voice_cmu_us_slt_arctic_hts)", "-eval",
             "(Parameter.set 'Duration_Stretch 1.12)"}};
  return {{"espeak-ng", "-v", espeakVoice(code) + "+f2", "-s", "135", "-p", "58", "-g", "3"}};
}

bool speak(const std::string& code, const std::string& text, const std::string& scratch, Sound* out,
           std::string* error) {
  std::string in = scratch + "/say.txt", wav = scratch + "/say.wav";
  {
    // The stream's block ends before the synthesizer starts, so the text file is closed by the
    // time it is read.
    std::ofstream t(in, std::ios::binary | std::ios::trunc);
    t << text << "\n";
    if (!t) {
      *error = "cannot write " + in;
      return false;
    }
  }
  VoiceSetup setup = voiceFor(code);
  std::vector<std::string> args = setup.command;
  // The two programs take their file names differently, so a new synthesizer in voiceFor needs its
  // own case here.
  if (args[0] == "text2wave") {
    args.insert(args.end(), {"-o", wav, in});
  } else {
    args.insert(args.end(), {"-w", wav, "-f", in});
  }
  std::vector<float> samples;
  int rate = 0;
  if (!run(args, error) || !readWav(wav, &samples, &rate, error)) return false;
  std::remove(in.c_str());
  std::remove(wav.c_str());

  *out = Sound();
  out->samples = resample(samples, rate);
  float peak = 0;
  for (float s : out->samples) peak = std::max(peak, std::fabs(s));
  // Silence or an empty result must stop here, because the gain below divides by the peak.
  if (peak <= 0) {
    *error = "the synthesizer said nothing";
    return false;
  }
  // Decibels become a factor: -3 dB is about 0.708, so a peak of 0.5 gets a gain of about 1.416.
  float gain = float(std::pow(10.0, kVoicePeakDb / 20)) / peak;
  // Half the length is the limit so that the two fades do not overlap: 6 samples get at most 3
  // each way. A single sample gets a fade of 0, and neither division below is reached.
  size_t fade = std::min<size_t>(out->samples.size() / 2, kRate / 200);  // 5 ms, against clicks
  for (size_t i = 0; i < out->samples.size(); ++i) {
    float g = gain;
    if (i < fade) g *= float(i) / float(fade);
    if (out->samples.size() - 1 - i < fade) g *= float(out->samples.size() - 1 - i) / float(fade);
    out->samples[i] *= g;
  }
  return true;
}

}  // namespace bake
