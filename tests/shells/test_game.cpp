/*
 * A small game for the shell tests, with one scene whose contents are known in advance. TestGame
 * hands out a start and a stop entry; starting creates the App, asks it for the scene and gives
 * that to the director. The layer builds its whole node tree in init, mostly from flat coloured
 * textures made in memory. Touches, button taps and moves to and from the background write log
 * lines, which let a test see what reached the game.
 */
#include "test_game.h"

#include "gd/base/Log.h"
#include "gd/platform/Platform.h"
#include "gd/render/Image.h"
#include "gd/runtime/Application.h"
#include "gd/runtime/Context.h"
#include "gd/runtime/Director.h"
#include "gd/scene/Label.h"
#include "gd/scene/Layer.h"
#include "gd/scene/Menu.h"
#include "gd/scene/MenuItem.h"
#include "gd/scene/ParticleSystem.h"
#include "gd/scene/RenderTexture.h"
#include "gd/scene/Scene.h"
#include "gd/scene/Sprite.h"

namespace gumdrop::testing {

namespace {

gd::Ref<gd::Texture> solidTexture(const char* name, int w, int h, uint32_t pixel) {
  auto image = gd::makeRef<gd::Image>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image->set(x, y, pixel);
  return gd::makeRef<gd::Texture>(image, name);
}

// A node that clips its drawing, as the game's masks do.
class ClipNode : public gd::Node {
 public:
  GD_CLASS_NAME(ClipNode)
  GD_CREATE_FUNC(ClipNode)
  bool clipRect(gd::Rect* out) const override {
    *out = gd::Rect(10, 20, 30, 40);
    return true;
  }
};

// Holds one example of many node kinds: flipped and tagged sprites, children below and above their
// parent, a label, a menu button, particles, a clipping node and render textures, one of them
// outside the tree.
class TestLayer : public gd::Layer {
 public:
  GD_CLASS_NAME(TestLayer)

  static gd::Ref<TestLayer> create(bool withInnerLayer) {
    gd::Ref<TestLayer> layer(new TestLayer());
    // Must be set before init, which reads it to choose the inner layer's name.
    layer->withInner_ = withInnerLayer;
    if (!layer->init()) return nullptr;
    return layer;
  }

  bool init() override {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    setBackKeyEnabled(true);
    gd::Size win = gd::director().winSize();
    float csf = gd::director().contentScaleFactor();

    auto background =
        gd::Sprite::createWithTexture(solidTexture("red.png", 1, 1, gd::Image::pack(255, 0, 0, 255)));
    // With its anchor at the corner, the 1 by 1 texture scaled by the window size covers the
    // window exactly.
    background->setAnchorPoint({0, 0});
    background->setScale(win.width, win.height);
    addChild(background, -1);

    // The game's rule: the whole design area, as large as fits, centred, worked out in pixels
    // and placed in points. Without the name the driver has to find the same place by that
    // rule alone.
    gd::Ref<gd::Node> inner = gd::Layer::create();
    // These are the pixel scales at which 640 by 960 would fill the width or the height. A 320 by
    // 568 point window at content scale 2 is 640 by 1136 pixels, so rx is 1 and ry about 1.18.
    float rx = win.width * csf / 640, ry = win.height * csf / 960;
    inner->setName(withInner_ ? "innerLayer" : "content");
    inner->setAnchorPoint({0, 0});
    // The smaller scale wins, so the whole area fits. In that example the scale is 1 / 2 = 0.5 and
    // the position is (0, (1136 - 960) / 2 / 2) = (0, 44).
    inner->setScale((rx > ry ? ry : rx) / csf);
    inner->setPosition(rx > ry ? gd::Vec2{(win.width * csf - 640 * ry) / 2 / csf, 0}
                               : gd::Vec2{0, (win.height * csf - 960 * rx) / 2 / csf});
    // A plain pointer that owns nothing, kept so that report can convert touch points later.
    inner_ = inner.get();
    addChild(inner, 2);

    auto cup = gd::Sprite::createWithTexture(solidTexture("dot.png", 8, 8, gd::Image::pack(0, 255, 0, 255)));
    cup->setName("cup");
    cup->setTag(7);
    cup->setPosition(100, 200);
    cup->setFlipX(true);
    auto shadow =
        gd::Sprite::createWithTexture(solidTexture("shadow.png", 8, 8, gd::Image::pack(0, 0, 0, 128)));
    shadow->setName("shadow");
    cup->addChild(shadow, -1);
    auto sticker =
        gd::Sprite::createWithTexture(solidTexture("dot.png", 2, 2, gd::Image::pack(0, 0, 255, 255)));
    sticker->setName("sticker");
    cup->addChild(sticker, 1);
    inner->addChild(cup, 0);

    inner->addChild(gd::Label::create("hello, big world", "missing-font.ttf", 20), 0);

    auto item = gd::MenuItemSprite::create(
        gd::Sprite::createWithTexture(solidTexture("button.png", 40, 20, gd::Image::pack(255, 255, 0, 255))),
        gd::Sprite::createWithTexture(
            solidTexture("button-on.png", 40, 20, gd::Image::pack(255, 255, 255, 255))),
        [](gd::Node*) {
          gd::log("button tapped");
          gd::context().platform->openURL("https://example.org/store");
        });
    item->setName("button");
    item->setPosition(320, 100);
    inner->addChild(gd::Menu::create(item), 1);

    auto particles = gd::ParticleSystem::create("missing.plist");
    particles->setName("sparkle");
    inner->addChild(particles, 3);

    auto clip = ClipNode::create();
    clip->setName("mask");
    inner->addChild(clip, 4);

    // Texture point (0, 0) white, the rest blue: shows which way up the rows are stored.
    auto canvas = gd::RenderTexture::create(4, 4);
    canvas->setName("canvas");
    canvas->setPosition(500, 800);
    canvas->clear(gd::Color4F{0, 0, 1, 1});
    auto dot =
        gd::Sprite::createWithTexture(solidTexture("white.png", 1, 1, gd::Image::pack(255, 255, 255, 255)));
    dot->setPosition(0.5f, 0.5f);
    // The dot has no parent, so it is drawn by hand with visit, between begin and end so that it
    // lands in the canvas. The clear has to come first or it would wipe the dot out.
    canvas->begin();
    dot->visit();
    canvas->end();
    inner->addChild(canvas, 5);

    // No parent holds this texture, so the member reference is what keeps it alive for heldNodes.
    kept_ = gd::RenderTexture::create(2, 2);
    kept_->setName("kept");
    kept_->setPosition(30, 40);
    kept_->clear(gd::Color4F{1, 0, 0, 1});
    return true;
  }

  // A picture kept off the tree: only the driver's `held` and `rtpixel` see it.
  std::vector<gd::Node*> heldNodes() const override { return {kept_.get()}; }

  // Music starts when the layer enters, not in init, so building the scene alone plays nothing.
  void onEnter() override {
    Layer::onEnter();
    gd::audio().playBackgroundMusic("music.mp3", true);
  }

  bool touchBegan(gd::Touch* t) override {
    report("began", t);
    gd::audio().playEffect("tap.mp3");
    return true;
  }
  void touchMoved(gd::Touch* t) override { report("moved", t); }
  void touchEnded(gd::Touch* t) override { report("ended", t); }
  void touchCancelled(gd::Touch* t) override { report("cancelled", t); }
  void keyBackClicked() override { gd::director().end(); }

 private:
  // Design point as the game computes it: world point less innerLayer's position, over its scale.
  void report(const char* phase, gd::Touch* t) {
    gd::Vec2 w = t->location(), v = t->locationInView();
    // Undoes the inner layer's placement: with scale 0.5 and position (0, 44), the window centre
    // (160, 284) becomes (320, 480), the centre of the design area.
    gd::Vec2 d = (w - inner_->position()) / inner_->scale();
    // Each report draws one random number, so an extra or lost touch event shifts the numbers
    // logged after it.
    gd::log("touch %s view %.2f %.2f design %.2f %.2f random %u finger %d", phase, v.x, v.y, d.x, d.y,
            gd::arc4random(), t->id());
  }

  bool withInner_ = true;
  gd::Node* inner_ = nullptr;
  gd::Ref<gd::RenderTexture> kept_;
};

}  // namespace

struct TestGame::App : gd::Application {
  explicit App(bool innerLayer) : innerLayer(innerLayer) {}
  // Only reports success; the scene is put on by TestGame::start.
  bool applicationDidFinishLaunching() override { return true; }
  gd::Ref<gd::Scene> sceneNamed(std::string_view name) override {
    // An unknown name gives a null reference, so callers must check before using the result.
    if (name != "TestLayer") return nullptr;
    auto scene = gd::Scene::create();
    scene->addChild(TestLayer::create(innerLayer));
    return scene;
  }
  std::vector<std::string> sceneNames() const override { return {"TestLayer"}; }
  bool innerLayer;
  // Logs and then pauses the director; the foreground handler below resumes it, so the two belong
  // together.
  void applicationDidEnterBackground() override {
    gd::log("background");
    gd::director().pause();
  }
  void applicationWillEnterForeground() override {
    gd::log("foreground");
    gd::director().resume();
  }
};

TestGame::TestGame(TestGameOptions options) : options_(options) {}
// Defined here because App is complete only in this file, and destroying app_ needs its full type.
TestGame::~TestGame() = default;

headless::StartEntry TestGame::startEntry() {
  // The entry captures this, so the TestGame must stay alive, and at the same address, for as long
  // as the entry may be called.
  return [this](int w, int h) { start(w, h); };
}

headless::StopEntry TestGame::stopEntry() {
  // Clearing app_ also lets a later start build a new App, since start returns early only while
  // one exists.
  return [this] { app_.reset(); };
}

void TestGame::start(int widthPixels, int heightPixels) {
  // Logged before the check below, so a repeated start still shows its size in the log but leaves
  // the running App and scene alone.
  gd::log("start %d %d", widthPixels, heightPixels);
  if (app_) return;
  app_ = std::make_unique<App>(options_.innerLayer);
  gd::director().runWithScene(app_->sceneNamed("TestLayer"));
}

}  // namespace gumdrop::testing
