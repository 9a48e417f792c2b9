// A task an adult can do and a small child cannot, between the title's store links and the
// store: a panel asks for the product of two numbers from 3 to 9, in words ("What is seven
// times four?"), with ten digit keys. Once as many digits are typed as the answer has, a right
// answer runs the link and a wrong one closes the panel; a tap outside the panel, or Back,
// closes it too. It sees every touch before the title's menu, so nothing under it reacts.
#pragma once

#include <gd/scene/Label.h>
#include <gd/scene/Layer.h>

#include <functional>
#include <string>

namespace gumdrop {

class ParentalGate : public gd::Layer {
 public:
  GD_CLASS_NAME(ParentalGate)
  GD_CREATE_FUNC(ParentalGate)

  // Opens the panel over `innerLayer`; `open` runs once when the right answer is typed.
  static ParentalGate* show(gd::Node* innerLayer, std::function<void()> open);
  // The question for a × b in words, both from 3 to 9.
  static std::string question(int a, int b);

  bool init() override;
  void close();

  bool touchBegan(gd::Touch* touch) override;
  void touchEnded(gd::Touch* touch) override;

 private:
  gd::Vec2 pointOf(const gd::Touch* touch) const;
  // The digit key under p, or -1.
  int keyAt(gd::Vec2 p) const;
  void type(int digit);

  std::function<void()> open_;
  int answer_ = 0;
  std::string typed_;
  int pressed_ = -1;
};

}  // namespace gumdrop
