#include "scenes/front/ParentalGate.h"

#include <gd/runtime/Context.h>
#include <gd/runtime/Touch.h>
#include <gd/runtime/TouchDispatcher.h>
#include <gd/scene/Sprite.h>

#include <gd/text/Strings.h>

#include <cmath>
#include <iterator>

#include "common/SceneLayer.h"
#include "common/SettingsKeys.h"

namespace gumdrop {

namespace {

// The question's words, each translated: the pattern, and the numbers that fill it.
// TRANSLATORS: a sum for a grown-up; the blanks are two numbers from three to nine, written in words.
constexpr const char* kQuestion = GD_TEXT_UNSPOKEN("What is %s times %s?");
constexpr int kSmallest = 3, kLargest = 9;
constexpr const char* kNumberWords[] = {GD_TEXT_UNSPOKEN("three"), GD_TEXT_UNSPOKEN("four"),
                                        GD_TEXT_UNSPOKEN("five"),  GD_TEXT_UNSPOKEN("six"),
                                        GD_TEXT_UNSPOKEN("seven"), GD_TEXT_UNSPOKEN("eight"),
                                        GD_TEXT_UNSPOKEN("nine")};
static_assert(std::size(kNumberWords) == kLargest - kSmallest + 1);

// The panel in design points, over the title's buttons.
constexpr gd::Rect kPanel{20, 200, 600, 560};
constexpr float kKeyWidth = 96, kKeyHeight = 90;
constexpr gd::Vec2 kQuestionAt{320, 690};
// The question's widest, within the panel's edges.
constexpr float kQuestionWidth = kPanel.size.width - 40;

// Keys 1 to 9 in three rows of three, 0 below the middle, as on a phone.
gd::Vec2 keyCentre(int digit) {
  if (digit == 0) return {320, 270};
  int row = (digit - 1) / 3, column = (digit - 1) % 3;
  return {320 + (column - 1) * 120.0f, 590 - row * 106.0f};
}

}  // namespace

std::string ParentalGate::question(int a, int b) {
  const gd::Strings& strings = gd::assets().strings();
  return gd::fillIn(strings.text(kQuestion),
                    {strings.text(kNumberWords[a - kSmallest]), strings.text(kNumberWords[b - kSmallest])});
}

ParentalGate* ParentalGate::show(gd::Node* innerLayer, std::function<void()> open) {
  gd::Ref<ParentalGate> gate = create();
  if (!gate) return nullptr;
  gate->open_ = std::move(open);
  gate->setName("parentalGate");
  innerLayer->addChild(gate, 1000);
  return gate.get();
}

bool ParentalGate::init() {
  if (!gd::Layer::init()) return false;
  setContentSize({0, 0});
  setAnchorPoint({0, 0});
  constexpr uint32_t kNumbers = kLargest - kSmallest + 1;
  int a = kSmallest + int(gd::arc4random() % kNumbers), b = kSmallest + int(gd::arc4random() % kNumbers);
  answer_ = a * b;

  gd::Ref<gd::Sprite> panel = gd::Sprite::createWithFile("bg.png");
  panel->setName("gatePanel");
  gd::Size size = panel->contentSize();
  if (size.width > 0 && size.height > 0)
    panel->setScale(kPanel.size.width / size.width, kPanel.size.height / size.height);
  panel->setPosition(kPanel.origin.x + kPanel.size.width / 2, kPanel.origin.y + kPanel.size.height / 2);
  panel->setColor({150, 150, 170});
  addChild(panel, 0);

  // Said aloud, the question would only help the child past the gate.
  gd::Ref<gd::Label> label = SceneLayer::unspokenLabel(question(a, b), kQuestionWidth);
  label->setName("gateQuestion");
  label->setPosition(kQuestionAt);
  addChild(label, 1);

  for (int digit = 0; digit <= 9; ++digit) {
    gd::Ref<gd::Label> key = SceneLayer::unspokenLabel(std::to_string(digit), kKeyWidth);
    key->setName("gateKey" + std::to_string(digit));
    key->setScale(1.5f);
    key->setPosition(keyCentre(digit));
    addChild(key, 1);
  }

  setTouchPriority(gd::TouchDispatcher::kMenuPriority - 1);
  setSwallowsTouches(true);
  setTouchEnabled(true);
  return true;
}

void ParentalGate::close() {
  setTouchEnabled(false);
  removeFromParent(true);
}

gd::Vec2 ParentalGate::pointOf(const gd::Touch* touch) const {
  return parent() ? parent()->convertToNodeSpace(touch->location()) : touch->location();
}

int ParentalGate::keyAt(gd::Vec2 p) const {
  for (int digit = 0; digit <= 9; ++digit) {
    gd::Vec2 c = keyCentre(digit);
    if (std::abs(p.x - c.x) <= kKeyWidth / 2 && std::abs(p.y - c.y) <= kKeyHeight / 2) return digit;
  }
  return -1;
}

bool ParentalGate::touchBegan(gd::Touch* touch) {
  // Every touch is the panel's while it is open: the title's buttons under it never react.
  pressed_ = keyAt(pointOf(touch));
  return true;
}

void ParentalGate::touchEnded(gd::Touch* touch) {
  gd::Vec2 p = pointOf(touch);
  int key = keyAt(p);
  bool inside = kPanel.containsPoint(p);
  int pressed = pressed_;
  pressed_ = -1;
  if (!inside) {
    close();
    return;
  }
  if (key >= 0 && key == pressed) type(key);
}

void ParentalGate::type(int digit) {
  gd::audio().playEffect("button.mp3");
  typed_ += char('0' + digit);
  std::string answer = std::to_string(answer_);
  if (typed_.size() < answer.size()) return;
  gd::Ref<ParentalGate> keep(this);
  std::function<void()> open = typed_ == answer ? open_ : nullptr;
  close();
  if (open) open();
}

}  // namespace gumdrop
