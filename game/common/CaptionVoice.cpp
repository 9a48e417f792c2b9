#include "common/CaptionVoice.h"

#include <gd/action/Actions.h>
#include <gd/runtime/Context.h>
#include <gd/runtime/Director.h>

#include "common/SettingsKeys.h"

namespace gumdrop {

namespace {
// Before the menus, and without swallowing: a tap on the caption still reaches whatever lies
// under it, as it did before the caption could speak.
constexpr int kPriority = gd::TouchDispatcher::kMenuPriority - 1;
}  // namespace

void CaptionVoice::attach(gd::Label* caption, const std::string& english) {
  if (!caption || !gd::settings().getBool(keys::speakCaptions)) return;
  const gd::Phrase* phrase = gd::assets().strings().find(english);
  if (!phrase || phrase->clip.empty()) return;
  gd::Ref<CaptionVoice> voice = gd::makeRef<CaptionVoice>();
  voice->setName("voice");
  voice->english_ = english;
  voice->clip_ = phrase->clip;
  voice->seconds_ = phrase->seconds;
  caption->addChild(voice, 0, -1);
}

void CaptionVoice::onEnter() {
  gd::Node::onEnter();
  gd::director().touchDispatcher().addHandler(this, kPriority, false, this);
  speak();
}

void CaptionVoice::onExit() {
  gd::director().touchDispatcher().removeHandler(this);
  restoreMusic();
  gd::Node::onExit();
}

bool CaptionVoice::onCaption(const gd::Touch* touch) const {
  const gd::Node* label = parent();
  if (!label || !label->isVisible()) return false;
  gd::Vec2 p = label->convertToNodeSpace(touch->location());
  gd::Size s = label->contentSize();
  return gd::Rect(0, 0, s.width, s.height).containsPoint(p);
}

bool CaptionVoice::touchBegan(gd::Touch* touch) { return onCaption(touch); }

void CaptionVoice::touchEnded(gd::Touch* touch) {
  if (onCaption(touch)) speak();
}

void CaptionVoice::speak() {
  gd::AudioEngine& audio = gd::audio();
  audio.playVoice(clip_, gd::assets().language());
  if (!ducked_ && audio.isBackgroundMusicPlaying()) {
    musicBefore_ = audio.backgroundMusicVolume();
    musicDucked_ = musicBefore_ * kMusicShare;
    audio.setBackgroundMusicVolume(musicDucked_);
    ducked_ = true;
  }
  // Said again, it lowers the music until the new end.
  stopAllActions();
  runAction(gd::Sequence::create(
      {gd::DelayTime::create(seconds_), gd::CallFunc::create([this] { restoreMusic(); })}));
}

void CaptionVoice::restoreMusic() {
  if (!ducked_) return;
  ducked_ = false;
  gd::AudioEngine& audio = gd::audio();
  // A scene that set the music's volume while the voice spoke keeps its own.
  if (audio.backgroundMusicVolume() == musicDucked_) audio.setBackgroundMusicVolume(musicBefore_);
}

}  // namespace gumdrop
