#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "gd/runtime/Context.h"
#include "shells/desktop/SdlMixerAudio.h"

using gumdrop::desktop::SdlMixerAudio;
namespace fs = std::filesystem;

namespace {

class LogPlatform : public gd::Platform {
 public:
  void log(std::string_view line) override { lines.emplace_back(line); }
  void openURL(const std::string&) override {}
  double now() override { return 0; }
  std::vector<std::string> lines;
};

void writeTone(const fs::path& file, double seconds) {
  const int rate = 44100, n = static_cast<int>(rate * seconds);
  auto le = [](std::ofstream& o, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) o.put(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  std::ofstream o(file, std::ios::binary);
  o << "RIFF";
  le(o, 36 + n * 4, 4);
  o << "WAVEfmt ";
  le(o, 16, 4), le(o, 1, 2), le(o, 2, 2), le(o, rate, 4), le(o, rate * 4, 4), le(o, 4, 2), le(o, 16, 2);
  o << "data";
  le(o, n * 4, 4);
  for (int i = 0; i < n; ++i) {
    auto s = static_cast<int16_t>(12000 * std::sin(2 * M_PI * 440 * i / rate));
    le(o, static_cast<uint16_t>(s), 2), le(o, static_cast<uint16_t>(s), 2);
  }
}

// Plays through SDL's disk audio driver, so the samples the mixer produced can be read back.
class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("gd-audio-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    writeTone(dir_ / "tone.wav", 1.0);
    writeTone(dir_ / "blip.wav", 0.05);
    disk_ = dir_ / "out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", disk_.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "10", 1);
    auto& ctx = gd::context();
    ctx.platform = &platform_;
    ctx.init();
    ctx.assets->setRoot(dir_);
  }
  void TearDown() override {
    gd::context().shutdown();
    gd::context().platform = nullptr;
    fs::remove_all(dir_);
  }
  // The mixed output, 16-bit samples.
  std::vector<int16_t> written() const {
    std::ifstream in(disk_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
  }
  static long loud(const std::vector<int16_t>& s) {
    return std::count_if(s.begin(), s.end(), [](int16_t v) { return std::abs(v) > 1000; });
  }

  fs::path dir_, disk_;
  LogPlatform platform_;
};

void playFor(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

}  // namespace

TEST_F(MixerTest, MusicReachesTheDeviceAndSilenceStaysSilent) {
  {
    auto audio = SdlMixerAudio::open();
    ASSERT_TRUE(audio) << "the disk audio driver should open";
    playFor(0.3);
  }
  EXPECT_FALSE(written().empty());
  EXPECT_EQ(loud(written()), 0) << "nothing played, nothing heard";

  {
    auto audio = SdlMixerAudio::open();
    ASSERT_TRUE(audio);
    audio->playBackgroundMusic("tone.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    playFor(0.3);
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->setBackgroundMusicVolume(0.4f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 51);
    audio->setBackgroundMusicVolume(7);
    EXPECT_EQ(audio->backgroundMusicVolume(), 1.0f);
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  }
  EXPECT_GT(loud(written()), 1000);
  EXPECT_TRUE(platform_.lines.empty());
}

TEST_F(MixerTest, AnOldEffectHandleCannotStopTheSoundNowOnItsChannel) {
  auto audio = SdlMixerAudio::open();
  ASSERT_TRUE(audio);
  gd::EffectId first = audio->playEffect("blip.wav");
  ASSERT_NE(first, 0u);
  for (int i = 0; i < 200 && Mix_Playing(-1) > 0; ++i) playFor(0.01);
  ASSERT_EQ(Mix_Playing(-1), 0) << "the short effect should have finished";

  gd::EffectId looping = audio->playEffect("tone.wav", true);
  ASSERT_NE(looping, 0u);
  EXPECT_NE(looping, first);
  audio->stopEffect(first);
  EXPECT_EQ(Mix_Playing(-1), 1) << "the stale handle left the looping effect alone";
  audio->stopEffect(looping);
  EXPECT_EQ(Mix_Playing(-1), 0);

  // Bursts get channels of their own.
  std::vector<gd::EffectId> ids;
  for (int i = 0; i < 20; ++i) ids.push_back(audio->playEffect("tone.wav"));
  EXPECT_EQ(Mix_Playing(-1), 20);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
  EXPECT_NE(ids.front(), 0u);
}

// The game in the background: its effects hold still, the music is left to its own calls, and
// an effect stopped while away does not come back with the others.
TEST_F(MixerTest, PausingAllEffectsHoldsThemUntilResumedExceptThoseStoppedMeanwhile) {
  auto audio = SdlMixerAudio::open();
  ASSERT_TRUE(audio);
  audio->playBackgroundMusic("tone.wav", true);
  gd::EffectId hiss = audio->playEffect("tone.wav", true);
  gd::EffectId other = audio->playEffect("tone.wav", true);
  ASSERT_NE(hiss, 0u);
  ASSERT_NE(other, 0u);
  // The mixer marks a channel paused with SDL's clock, which reads 0 in its first millisecond.
  playFor(0.01);

  audio->pauseAllEffects();
  EXPECT_EQ(Mix_Paused(-1), 2);
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
  audio->stopEffect(other);
  EXPECT_EQ(Mix_Playing(-1), 1);

  audio->resumeAllEffects();
  EXPECT_EQ(Mix_Playing(-1), 1) << "the stopped effect stays stopped";
  EXPECT_EQ(Mix_Paused(-1), 0);
  audio->stopEffect(hiss);
  EXPECT_EQ(Mix_Playing(-1), 0);
  gd::EffectId next = audio->playEffect("tone.wav");
  ASSERT_NE(next, 0u);
  EXPECT_EQ(Mix_Paused(-1), 0) << "a reused channel starts unpaused";
}

TEST_F(MixerTest, AMissingOrBrokenFileLogsOnceAndPlaysNothing) {
  { std::ofstream(dir_ / "broken.wav") << "not a sound"; }
  auto audio = SdlMixerAudio::open();
  ASSERT_TRUE(audio);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(audio->playEffect("nope.mp3"), 0u);
    EXPECT_EQ(audio->playEffect("broken.wav"), 0u);
    audio->preloadEffect("nope.mp3");
    audio->playBackgroundMusic("gone.mp3", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  }
  ASSERT_EQ(platform_.lines.size(), 3u);
  EXPECT_NE(platform_.lines[0].find("nope.mp3"), std::string::npos);
  EXPECT_NE(platform_.lines[1].find("broken.wav"), std::string::npos);
  EXPECT_NE(platform_.lines[2].find("gone.mp3"), std::string::npos);
}

TEST_F(MixerTest, PlaysThePackagesMusic) {
  fs::path music = fs::path(GD_PACKAGE_DIR) / "music.mp3";
  if (!fs::exists(music)) GTEST_SKIP() << "no baked package at " << GD_PACKAGE_DIR;
  fs::copy_file(music, dir_ / "music.mp3");
  {
    auto audio = SdlMixerAudio::open();
    ASSERT_TRUE(audio);
    audio->playBackgroundMusic("music.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    playFor(0.5);
  }
  EXPECT_GT(loud(written()), 100);
  EXPECT_TRUE(platform_.lines.empty()) << platform_.lines.front();
}
