#include "core_fixture.h"

namespace gd::test {
namespace {

class ContentTest : public CoreTest {
 protected:
  struct Lines : Platform {
    void log(std::string_view line) override { lines.emplace_back(line); }
    void openURL(const std::string&) override {}
    double now() override { return 0; }
    std::vector<std::string> lines;
  };
  void SetUp() override {
    context().platform = &platform;
    CoreTest::SetUp();
    context().random.reseed(7);
    assets().setRoot("/usr/share/fonts/truetype/andika");
  }
  void TearDown() override {
    CoreTest::TearDown();
    context().platform = nullptr;
  }
  Lines platform;
};

TEST_F(ContentTest, LabelSizeFollowsTextAndMissingFontDrawsNothing) {
  auto label = Label::create("Hello", "Andika-Regular.ttf", 20);
  Size hello = label->contentSize();
  EXPECT_GT(hello.width, 0);
  EXPECT_GT(hello.height, 0);
  EXPECT_EQ(label->typeName(), std::string("Label"));
  label->setString("Hello, world");
  EXPECT_GT(label->contentSize().width, hello.width);
  EXPECT_EQ(label->string(), "Hello, world");
  // Rendered at the content scale factor: twice the texels, the same points (in a frame large
  // enough to show it whole: a label's picture is never larger than the frame).
  director().setFrameSize(640, 960);
  director().setContentScaleFactor(2);
  label->refresh();
  ASSERT_NE(label->texture(), nullptr);
  EXPECT_NEAR(label->texture()->contentSize().width, label->contentSize().width, 1.0f);

  auto missing = Label::create("x", "NoSuchFont.ttf", 20);
  EXPECT_EQ(missing->contentSize(), (Size{0, 0}));
  EXPECT_EQ(missing->texture(), nullptr);
  auto sprite = Sprite::createWithFile("missing.png");
  EXPECT_EQ(sprite->contentSize(), (Size{0, 0}));
  EXPECT_EQ(sprite->fileName(), "missing.png");
  int named = 0;
  for (auto& l : platform.lines) named += l.find("NoSuchFont.ttf") != std::string::npos;
  EXPECT_EQ(named, 1);
}

TEST_F(ContentTest, LabelIsDrawnTintedAndHiddenLabelIsNot) {
  auto layer = stage();
  auto label = Label::create("Hi", "Andika-Regular.ttf", 30);
  label->setPosition({32, 48});
  label->setColor({255, 0, 0});
  layer->addChild(label);
  auto count = [] {
    int red = 0, other = 0;
    const Image& fb = director().frameBuffer();
    for (int y = 0; y < fb.height(); ++y)
      for (int x = 0; x < fb.width(); ++x) {
        Color4B c = Image::unpack(fb.at(x, y));
        if (c.r > 0 && c.g == 0 && c.b == 0) ++red;
        if (c.g > 0 || c.b > 0) ++other;
      }
    return std::pair{red, other};
  };
  frames(1);
  auto [red, other] = count();
  EXPECT_GT(red, 20) << "glyph coverage drawn in the tint";
  EXPECT_EQ(other, 0) << "nothing but red on the black frame";
  label->setVisible(false);
  frames(1);
  EXPECT_EQ(count().first, 0);
}

ParticleConfig burst() {
  ParticleConfig c;
  c.maxParticles = 30;
  c.emissionRate = 300;
  c.duration = 0.1f;
  c.life = 0.5f;
  c.lifeVariance = 0.2f;
  c.speed = 100;
  c.speedVariance = 50;
  c.angleVariance = 180;
  c.startSize = 4;
  c.startColor = {1, 1, 1, 1};
  c.gravity = {0, -200};
  c.texture = makeRef<Texture>(makeRef<Image>(2, 2), "p");
  return c;
}

TEST_F(ContentTest, ParticlesEmitForTheirDurationThenRemoveThemselves) {
  auto layer = stage();
  auto p = ParticleSystem::createWithConfig(burst());
  p->setAutoRemoveOnFinish(true);
  p->setPosition({30, 30});
  layer->addChild(p);
  frames(3);
  EXPECT_TRUE(p->isActive());
  EXPECT_GT(p->particleCount(), 0u);

  // Drawn on its own into a render texture, as a scene stamps a picture from a timer.
  Image& texels = p->config().texture->image();
  std::fill(texels.data(), texels.data() + texels.width() * texels.height(), Image::pack(255, 255, 255, 255));
  auto rt = RenderTexture::create(64, 64);
  rt->beginWithClear(Color4F{0, 0, 0, 0});
  p->visit();
  rt->end();
  const Image& stamped = rt->texture()->image();
  EXPECT_TRUE(std::any_of(stamped.data(), stamped.data() + stamped.width() * stamped.height(),
                          [](uint32_t px) { return px != 0; }));

  frames(6);
  EXPECT_FALSE(p->isActive()) << "duration over";
  size_t atStop = p->particleCount();
  frames(1);
  EXPECT_LE(p->particleCount(), atStop) << "no more emitted";
  frames(60);
  EXPECT_EQ(p->parent(), nullptr) << "removed itself once empty";
  EXPECT_EQ(p->particleCount(), 0u);
}

TEST_F(ContentTest, ParticleRunsRepeatPerSeedAndResetRestarts) {
  auto run = [&](uint64_t seed) {
    context().random.reseed(seed);
    auto layer = stage();
    auto p = ParticleSystem::createWithConfig(burst());
    layer->addChild(p);
    frames(10);
    std::vector<float> xs;
    for (auto& q : p->particles()) xs.push_back(q.pos.x);
    p->stopSystem();
    EXPECT_FALSE(p->isActive());
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    EXPECT_EQ(p->particleCount(), 0u);
    p->removeFromParent();  // so that it draws no numbers during the next run
    return xs;
  };
  auto a = run(3);
  auto b = run(3);
  auto c = run(4);
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST(ContextTest, FallbacksWhenTheShellInstallsNothing) {
  long before = RefCounted::liveObjects();
  context().init();
  audio().playBackgroundMusic("music.mp3", true);
  EXPECT_EQ(audio().playEffect("x.mp3", false), 0u);
  settings().setInt("shape", 3);
  EXPECT_EQ(settings().getInt("shape"), 3);
  SeededRandom reference(1);
  EXPECT_EQ(arc4random(), reference.next());
  EXPECT_EQ(arc4random(), reference.next());
  context().shutdown();
  EXPECT_EQ(RefCounted::liveObjects(), before);
  // After shutdown the random source starts over.
  SeededRandom again(1);
  EXPECT_EQ(arc4random(), again.next());
  context().shutdown();
}

TEST(ContextTest, ApplicationInstanceAndLaunch) {
  struct Game : Application {
    bool applicationDidFinishLaunching() override { return ok; }
    bool ok = true;
  };
  {
    Game g;
    EXPECT_EQ(Application::instance(), &g);
    EXPECT_EQ(g.run(), 0);
    g.ok = false;
    EXPECT_EQ(g.run(), 1);
  }
  EXPECT_EQ(Application::instance(), nullptr);
}

}  // namespace
}  // namespace gd::test
