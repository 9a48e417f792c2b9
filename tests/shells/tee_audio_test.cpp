#include <gtest/gtest.h>

#include "shells/script/TeeAudio.h"

namespace gumdrop::script {
namespace {

TEST(TeeAudio, RecordsEveryCallAndPassesItOnWithTheBackendsHandles) {
  gd::RecordingAudio backend;
  backend.playEffect("warm-up.mp3");  // the backend's handles now run one ahead of the tee's
  TeeAudio tee(backend);

  tee.playBackgroundMusic("music.mp3", true);
  tee.setBackgroundMusicVolume(0.4f);
  gd::EffectId hiss = tee.playEffect("hiss.mp3", true);
  tee.stopEffect(hiss);
  tee.stopEffect(hiss);  // already stopped: nothing more reaches the backend
  tee.pauseBackgroundMusic();
  tee.pauseAllEffects();
  tee.resumeAllEffects();

  std::vector<gd::RecordingAudio::Event> mine = tee.takeEvents();
  ASSERT_EQ(mine.size(), 8u);
  EXPECT_EQ(mine[2].op, "effect");
  EXPECT_EQ(mine[2].id, hiss);
  EXPECT_FLOAT_EQ(tee.backgroundMusicVolume(), 0.4f);
  EXPECT_FALSE(tee.musicPlaying());

  std::vector<gd::RecordingAudio::Event> passed = backend.takeEvents();
  ASSERT_EQ(passed.size(), 8u);  // warm-up, music, volume, effect, one stop, the pauses, resume
  EXPECT_EQ(passed[3].op, "effect");
  EXPECT_EQ(passed[4].op, "stop");
  EXPECT_EQ(passed[4].id, passed[3].id);
  EXPECT_NE(passed[4].id, hiss);
  EXPECT_EQ(passed[5].op, "music-pause");
  EXPECT_EQ(passed[6].op, "effects-pause");
  EXPECT_EQ(passed[7].op, "effects-resume");
  EXPECT_EQ(backend.musicFile(), "music.mp3");
}

}  // namespace
}  // namespace gumdrop::script
