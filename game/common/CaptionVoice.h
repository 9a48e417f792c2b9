// The caption's voice: when the player has `speak_captions` on, a caption says its text when it
// comes on stage and again when the child taps it, in the game's language. While it speaks the
// music is lowered, then brought back to where it was (unless a scene set it anew meanwhile).
// It is a child of the caption's label, added only when the voice is on, so a game without it
// has exactly the nodes, sounds and touches it always had.
#pragma once

#include <gd/runtime/TouchDispatcher.h>
#include <gd/scene/Label.h>
#include <gd/scene/Node.h>

#include <string>

namespace gumdrop {

class CaptionVoice : public gd::Node, public gd::TouchHandler {
 public:
  // The music's volume while the voice speaks, as a share of what it was.
  static constexpr float kMusicShare = 0.35f;

  // Gives `caption` its voice when the setting is on and the language has a clip for `english`.
  static void attach(gd::Label* caption, const std::string& english);

  GD_CLASS_NAME(CaptionVoice)
  void onEnter() override;
  void onExit() override;
  bool touchBegan(gd::Touch* touch) override;
  void touchEnded(gd::Touch* touch) override;

 private:
  bool onCaption(const gd::Touch* touch) const;
  void speak();
  void restoreMusic();

  std::string english_, clip_;
  float seconds_ = 0;
  bool ducked_ = false;
  float musicBefore_ = 1, musicDucked_ = 0;
};

}  // namespace gumdrop
