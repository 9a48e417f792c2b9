#include "app/SceneCatalog.h"
#include "game_fixture.h"
#include "scenes/finish/LayerStick.h"

namespace gumdrop {
namespace {

// The finishing screens started from the catalog, as the driver's `start` does, on a small
// window: drawing is most of a frame's cost, and the layout is the same.
class FinishTest : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    settings.setInt("shape", 3);
    settings.setInt("flavor", 4);
    startGame(160, 240);
  }
};

// The stick list as the screen builds it: a point chooses the stick whose row it lies in, at
// any x; the rows are 80 points high around each stick, 40 apart, and the edges belong to the
// gap.
TEST_F(FinishTest, APointChoosesTheStickWhoseRowItIsIn) {
  chooser::Gesture gesture;
  gd::Ref<Picker> list = Picker::create(LayerStick::sticks(), gesture);
  ASSERT_EQ(list->items().size(), 37u);
  const struct {
    float x, y;
    int stick;  // 0: none
  } cases[] = {
      {140, 884, 1},    {140, 923.9f, 1}, {140, 924, 0},    {-500, 844.1f, 1}, {140, 844, 0},
      {140, 804, 0},    {900, 803.9f, 2}, {140, 764, 2},    {140, -3436, 37},  {140, -3475.9f, 37},
      {140, -3476, 0},  {140, 1000, 0},
  };
  for (const auto& c : cases) {
    gd::Sprite* hit = list->itemAt({c.x, c.y});
    EXPECT_EQ(hit ? hit->tag() : 0, c.stick) << "at " << c.x << ", " << c.y;
  }
  // Scrolled by 3500, sticks 30 to 37 stand in the design area.
  list->setPosition(0, 3500);
  EXPECT_EQ(list->itemAt({140, 904})->tag(), 30);
  EXPECT_EQ(list->itemAt({140, 64})->tag(), 37);
}

// Back at any finishing screen lets the filled mold go: however many games end there, the
// objects and the picture memory are what one game left behind.
TEST_F(FinishTest, BackFromEachScreenGivesUpTheMold) {
  for (const char* leaveAt : {"LayerStick", "LayerTimer", "LayerPopout"}) {
    SCOPED_TRACE(leaveAt);
    auto game = [&] {
      gd::director().replaceScene(SceneCatalog::make("LayerStick"));
      frames(1);
      ASSERT_EQ(running(), "LayerStick");
      playthrough::tapStick(2);
      if (running() != leaveAt) {
        tapNode("nextItem");
        ASSERT_EQ(running(), "LayerTimer");
        frames(120);
      }
      if (running() != leaveAt) {
        frames(540);
        ASSERT_EQ(running(), "LayerPopout");
        frames(200);  // mid-jump
      }
      ASSERT_EQ(running(), leaveAt);
      gd::director().keyBack();
      frames(2);
      ASSERT_EQ(running(), "PreMenu");
    };
    game();
    // Atlas pages and pictures decoded in the background count once their texels arrive, which
    // on a busy machine can be after the first game: wait for them all before counting.
    for (const char* page : {"Graphics.png", "Graphics2.png", "Graphics3.png", "play4.png", "bg.png"})
      if (gd::Ref<gd::Texture> texture = gd::assets().texture(page)) texture->image();
    const long objects = gd::RefCounted::liveObjects();
    const long long pixels = gd::Image::liveBytes();
    for (int i = 1; i < 20; ++i) game();
    EXPECT_EQ(gd::RefCounted::liveObjects(), objects);
    EXPECT_EQ(gd::Image::liveBytes(), pixels);
  }
}

}  // namespace
}  // namespace gumdrop
