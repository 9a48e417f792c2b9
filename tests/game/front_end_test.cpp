#include "common/ChooserLayer.h"
#include "game_fixture.h"

namespace gumdrop {
namespace {

// The game started the way a shell starts it, on the baked package, with an in-memory store,
// on a 640 x 960 window.
class FrontEndTest : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    startGame(640, 960);
  }
  // Mold `number` as the mold chooser on screen lays its grid out.
  static gd::Vec2 moldCell(int number) {
    auto* chooser = dynamic_cast<ChooserLayer*>(gd::director().runningScene()->children().front().get());
    return chooser::cell(chooser->table().items.grid, number - 1);
  }
};

TEST_F(FrontEndTest, PlaysToTheMoldChooserAndFreesEverything) {
  frames(359);
  ASSERT_EQ(running(), "PreMenu");
  // Title -> path choice -> mold chooser (a mold chosen, its star burst still flying) -> Back.
  auto roundTrip = [this] {
    playthrough::tapButton("bt_start.png");
    ASSERT_EQ(running(), "LayerType");
    frames(60);
    playthrough::tapButton("bt_fromscratch.png");
    ASSERT_EQ(running(), "LayerShape");
    gd::Vec2 mold = moldCell(4);
    tap(mold.x, mold.y);
    EXPECT_EQ(settings.getInt("shape"), 4);
    gd::director().keyBack();
    frames(1);
    EXPECT_EQ(running(), "PreMenu");
    EXPECT_EQ(gd::director().sceneStack().size(), 1u);
    frames(60);
  };
  roundTrip();
  // The first trip fills the asset caches; after that, replaced screens are freed as the game
  // goes, not only when the engine shuts down.
  const long settled = gd::RefCounted::liveObjects();
  roundTrip();
  EXPECT_EQ(gd::RefCounted::liveObjects(), settled);
}

TEST_F(FrontEndTest, ANewSurfaceOnlyReloadsGraphics) {
  frames(319);
  gd::Application* app = gd::Application::instance();
  gd::Scene* title = gd::director().runningScene();
  nativeInit(640, 960);
  frames(2);
  EXPECT_EQ(gd::Application::instance(), app);
  EXPECT_EQ(gd::director().runningScene(), title);
  EXPECT_EQ(gd::director().sceneStack().size(), 1u);
}

}  // namespace
}  // namespace gumdrop
