#include <gtest/gtest.h>

#include "gd/audio/RecordingAudio.h"

namespace gd {
namespace {

std::string describe(const RecordingAudio::Event& e) {
  std::string s = std::to_string(e.frame) + " " + e.op;
  if (!e.file.empty()) s += " " + e.file;
  if (e.loop) s += " loop";
  if (e.id) s += " #" + std::to_string(e.id);
  if (e.op == "volume") s += " " + std::to_string(e.value).substr(0, 4);
  return s;
}

std::vector<std::string> describeAll(const std::vector<RecordingAudio::Event>& events) {
  std::vector<std::string> out;
  for (const auto& e : events) out.push_back(describe(e));
  return out;
}

TEST(RecordingAudio, RecordsCallsWithFramesAndMusicState) {
  RecordingAudio audio;
  long frame = 0;
  audio.setFrameSource([&] { return frame; });

  audio.pauseBackgroundMusic();   // nothing playing: no event
  audio.resumeBackgroundMusic();  // nothing paused: no event
  audio.preloadEffect("button.mp3");
  frame = 3;
  audio.playBackgroundMusic("music.mp3", true);
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  EXPECT_EQ(audio.playEffect("hiss.mp3", true), 1u);
  EXPECT_EQ(audio.playEffect("button.mp3"), 2u);
  frame = 7;
  audio.pauseBackgroundMusic();
  audio.pauseBackgroundMusic();  // already paused
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  audio.resumeBackgroundMusic();
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  audio.setBackgroundMusicVolume(0.4f);
  audio.setBackgroundMusicVolume(1.5f);
  EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 1);
  audio.setBackgroundMusicVolume(-2);
  EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0);
  audio.resumeAllEffects();  // nothing paused: no event
  audio.pauseAllEffects();
  audio.pauseAllEffects();  // already paused
  EXPECT_TRUE(audio.effectsPaused());
  audio.stopEffect(1);
  audio.resumeAllEffects();
  audio.resumeAllEffects();
  EXPECT_FALSE(audio.effectsPaused());
  audio.stopBackgroundMusic();
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  audio.resumeBackgroundMusic();  // stopped, not paused
  EXPECT_EQ(audio.musicFile(), "music.mp3");

  const std::vector<std::string> expected = {
      "0 preload button.mp3",
      "3 music music.mp3 loop",
      "3 effect hiss.mp3 loop #1",
      "3 effect button.mp3 #2",
      "7 music-pause",
      "7 music-resume",
      "7 volume 0.40",
      "7 volume 1.00",
      "7 volume 0.00",
      "7 effects-pause",
      "7 stop #1",
      "7 effects-resume",
      "7 music-stop",
  };
  EXPECT_EQ(describeAll(audio.events()), expected);
}

TEST(RecordingAudio, TakeEventsReturnsOnlyWhatIsNew) {
  RecordingAudio audio;
  audio.playEffect("a.mp3");
  audio.playEffect("b.mp3");
  EXPECT_EQ(audio.takeEvents().size(), 2u);
  EXPECT_TRUE(audio.takeEvents().empty());
  audio.stopEffect(2);
  auto fresh = audio.takeEvents();
  ASSERT_EQ(fresh.size(), 1u);
  EXPECT_EQ(fresh[0].op, "stop");
  EXPECT_EQ(audio.events().size(), 3u);
}

}  // namespace
}  // namespace gd
