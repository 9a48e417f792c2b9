#include <cmath>

#include "core_fixture.h"

namespace gd::test {
namespace {

void expectNear(Vec2 got, Vec2 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-4) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4) << what;
}

TEST(NodeTransformTest, PointsMapThroughPositionRotationScaleAndAnchor) {
  struct Case {
    const char* what;
    Vec2 pos, anchor;
    Size size;
    float rot, sx, sy;
    bool layerLike;
    Vec2 local, parent;
  };
  const Case cases[] = {
      {"anchor point lands on the position",
       {100, 50},
       {0.5f, 0.5f},
       {10, 20},
       0,
       1,
       1,
       false,
       {5, 10},
       {100, 50}},
      {"positive rotation turns clockwise",
       {100, 50},
       {0.5f, 0.5f},
       {10, 20},
       90,
       1,
       1,
       false,
       {10, 10},
       {100, 45}},
      {"clockwise, the top goes right",
       {100, 50},
       {0.5f, 0.5f},
       {10, 20},
       90,
       1,
       1,
       false,
       {5, 20},
       {110, 50}},
      {"separate scales about the anchor", {1, 1}, {0, 0}, {10, 10}, 0, 2, 3, false, {1, 1}, {3, 4}},
      {"scale about a centred anchor", {0, 0}, {0.5f, 0.5f}, {10, 10}, 0, 2, 2, false, {10, 10}, {10, 10}},
      {"layer placed by its lower-left corner", {5, 5}, {0, 0}, {64, 96}, 0, 2, 2, true, {1, 1}, {7, 7}},
      {"layer scaled about its centre",
       {0, 0},
       {0.5f, 0.5f},
       {64, 96},
       0,
       0.5f,
       0.5f,
       true,
       {0, 0},
       {16, 24}},
  };
  for (const Case& c : cases) {
    auto n = Node::create();
    n->setPosition(c.pos);
    n->setAnchorPoint(c.anchor);
    n->setContentSize(c.size);
    n->setRotation(c.rot);
    n->setScale(c.sx, c.sy);
    n->setIgnoreAnchorPointForPosition(c.layerLike);
    expectNear(n->nodeToParentTransform().apply(c.local), c.parent, c.what);
    expectNear(n->parentToNodeTransform().apply(c.parent), c.local, c.what);
  }
}

TEST(NodeTransformTest, BoundingBoxAndWorldConversionsThroughParents) {
  auto n = Node::create();
  n->setContentSize({10, 20});
  n->setAnchorPoint({0.5f, 0.5f});
  n->setPosition({100, 50});
  n->setRotation(90);
  Rect box = n->boundingBox();
  EXPECT_NEAR(box.minX(), 90, 1e-4);
  EXPECT_NEAR(box.minY(), 45, 1e-4);
  EXPECT_NEAR(box.size.width, 20, 1e-4);
  EXPECT_NEAR(box.size.height, 10, 1e-4);

  auto root = Node::create();
  root->setPosition({10, 0});
  root->setRotation(90);
  auto mid = Node::create();
  mid->setScale(2);
  mid->setPosition({0, 5});
  auto leaf = Node::create();
  leaf->setPosition({1, 0});
  root->addChild(mid);
  mid->addChild(leaf);
  // leaf origin: (1, 0) in mid -> (2, 5) in root -> clockwise 90 -> (5, -2) -> (15, -2).
  expectNear(leaf->convertToWorldSpace({0, 0}), {15, -2}, "to world");
  expectNear(leaf->convertToNodeSpace({15, -2}), {0, 0}, "to node");
  expectNear(mid->convertToNodeSpace(leaf->convertToWorldSpace({3, 4})), Vec2{1 + 3, 4}, "round trip");
}

// Records the order in which nodes draw.
struct Recorder : Node {
  Recorder(std::string n, std::vector<std::string>* l) : label(std::move(n)), log(l) {}
  void draw(Renderer&, const Affine&) override { log->push_back(label); }
  std::string label;
  std::vector<std::string>* log;
};

TEST(NodeTreeTest, ZOrderTiesKeepArrivalOrderAndDrawingSkipsHiddenBranches) {
  std::vector<std::string> log;
  auto make = [&](const char* name) { return Ref<Recorder>(new Recorder(name, &log)); };
  auto root = make("root");
  auto a = make("a"), b = make("b"), c = make("c"), d = make("d"), e = make("e");
  root->addChild(a, 1);
  root->addChild(b, 0);
  root->addChild(c, 1);
  root->addChild(d, -1);
  root->addChild(e, 0, 7);
  auto hidden = make("hidden");
  hidden->addChild(make("under hidden"));
  hidden->setVisible(false);
  a->addChild(hidden);
  a->addChild(make("a child"), -5);

  Renderer r;
  Image fb(4, 4);
  r.beginFrame(fb, 1);
  root->visit(r, Affine::identity());
  EXPECT_EQ(log, (std::vector<std::string>{"d", "root", "b", "e", "a child", "a", "c"}));

  root->reorderChild(b, 1);  // moves to the end of its new z-order group
  log.clear();
  root->visit(r, Affine::identity());
  r.endFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"d", "root", "e", "a child", "a", "c", "b"}));
  EXPECT_EQ(root->getChildByTag(7), e.get());
  EXPECT_EQ(e->zOrder(), 0);

  // A node has one parent and never joins its own subtree; removal returns it.
  root->addChild(b);
  a->addChild(b);
  hidden->addChild(root);
  root->addChild(root);
  EXPECT_EQ(root->parent(), nullptr);
  EXPECT_EQ(b->parent(), root.get());
  EXPECT_EQ(root->childCount(), 5u);
  b->removeFromParent();
  EXPECT_EQ(b->parent(), nullptr);
  EXPECT_EQ(root->childCount(), 4u);
}

// Pixels: a 2 x 2 picture, red green over blue white, drawn 1:1.
constexpr uint32_t R = Image::pack(255, 0, 0, 255), G = Image::pack(0, 255, 0, 255),
                   B = Image::pack(0, 0, 255, 255), W = Image::pack(255, 255, 255, 255),
                   K = Image::pack(0, 0, 0, 0);

Ref<Texture> picture(bool storedRotated = false) {
  auto img = makeRef<Image>(2, 2);
  if (storedRotated) {
    // The same picture turned 90 degrees clockwise, as atlases store rotated frames.
    img->set(0, 0, B), img->set(1, 0, R), img->set(0, 1, W), img->set(1, 1, G);
  } else {
    img->set(0, 0, R), img->set(1, 0, G), img->set(0, 1, B), img->set(1, 1, W);
  }
  return makeRef<Texture>(img, "pic");
}

std::vector<uint32_t> drawn(Node* n, int w, int h) {
  Renderer r;
  Image fb(w, h);
  r.beginFrame(fb, 1);
  n->visit(r, Affine::identity());
  r.endFrame();
  return {fb.data(), fb.data() + w * h};
}

TEST(SpriteDrawTest, OrientationFlipsRotatedAndTrimmedFrames) {
  using Px = std::vector<uint32_t>;
  struct Case {
    const char* what;
    std::function<Ref<Sprite>()> make;
    Px expected;  // frame buffer rows, top first
  };
  const Case cases[] = {
      {"upright", [] { return Sprite::createWithTexture(picture()); }, {R, G, B, W}},
      {"flip x",
       [] {
         auto s = Sprite::createWithTexture(picture());
         s->setFlipX(true);
         return s;
       },
       {G, R, W, B}},
      {"flip y",
       [] {
         auto s = Sprite::createWithTexture(picture());
         s->setFlipY(true);
         return s;
       },
       {B, W, R, G}},
      {"rotated atlas frame",
       [] {
         auto f = makeRef<SpriteFrame>();
         f->texture = picture(true);
         f->rect = Rect(0, 0, 2, 2);
         f->rotated = true;
         f->originalSize = Size(2, 2);
         return Sprite::createWithSpriteFrame(f);
       },
       {R, G, B, W}},
      {"rotate 90 clockwise",
       [] {
         auto s = Sprite::createWithTexture(picture());
         s->setRotation(90);
         return s;
       },
       {B, R, W, G}},
      {"texture rect picks the top-right texel",
       [] {
         auto s = Sprite::createWithTexture(picture(), Rect(1, 0, 1, 1));
         s->setScale(2);
         return s;
       },
       {G, G, G, G}},
  };
  for (const Case& c : cases) {
    auto s = c.make();
    s->setPosition({1, 1});
    EXPECT_EQ(drawn(s.get(), 2, 2), c.expected) << c.what;
  }

  // A trimmed frame: one red texel, the right cell of a 3 x 1 original.
  auto tex = makeRef<Texture>(makeRef<Image>(1, 1), "dot");
  tex->image().set(0, 0, R);
  auto f = makeRef<SpriteFrame>();
  f->texture = tex;
  f->rect = Rect(0, 0, 1, 1);
  f->offset = Vec2(1, 0);
  f->originalSize = Size(3, 1);
  auto s = Sprite::createWithSpriteFrame(f);
  EXPECT_EQ(s->contentSize(), (Size{3, 1}));
  s->setAnchorPoint({0, 0});
  EXPECT_EQ(drawn(s.get(), 3, 1), (Px{K, K, R}));
}

TEST(SpriteDrawTest, TintAndOpacityModulatePremultiplied) {
  auto s = Sprite::createWithTexture(picture());
  s->setPosition({1, 1});
  s->setColor({255, 0, 0});
  s->setOpacity(128);
  std::vector<uint32_t> px = drawn(s.get(), 2, 2);
  Color4B white = Image::unpack(px[3]);
  EXPECT_EQ(white.r, 128);
  EXPECT_EQ(white.g, 0);
  EXPECT_EQ(white.a, 128);
}

using RenderTextureTest = CoreTest;

TEST_F(RenderTextureTest, StoresRowsBottomUpAndItsSpriteShowsThemUpright) {
  auto rt = RenderTexture::create(2, 2);
  ASSERT_TRUE(rt);
  EXPECT_TRUE(rt->texture()->rowsBottomUp());
  auto s = Sprite::createWithTexture(picture());
  s->setPosition({1, 1});
  // Outside a frame, as a timer would.
  rt->beginWithClear(Color4F{0, 0, 0, 0});
  s->visit();
  rt->end();
  const Image& img = rt->texture()->image();
  EXPECT_EQ((std::vector<uint32_t>{img.at(0, 0), img.at(1, 0), img.at(0, 1), img.at(1, 1)}),
            (std::vector<uint32_t>{B, W, R, G}))
      << "stored row 0 is the bottom";

  rt->setPosition({1, 1});
  EXPECT_EQ(drawn(rt.get(), 2, 2), (std::vector<uint32_t>{R, G, B, W})) << "display sprite upright";
  auto direct = Sprite::createWithTexture(rt->textureRef());
  direct->setPosition({1, 1});
  EXPECT_EQ(drawn(direct.get(), 2, 2), (std::vector<uint32_t>{B, W, R, G}))
      << "made on the texture: upside down";

  EXPECT_FALSE(RenderTexture::create(0, 5));
}

TEST_F(RenderTextureTest, WorksInsideAFrameAtTheContentScaleFactor) {
  director().setFrameSize(4, 4);
  director().setContentScaleFactor(2);
  auto scene = Scene::create();
  auto rt = RenderTexture::create(2, 2);
  EXPECT_EQ(rt->texture()->pixelsWide(), 4);
  rt->setPosition({1, 1});
  scene->addChild(rt);
  struct Painter : Node {
    void update(float) override {
      rt->beginWithClear(Color4F{1, 0, 0, 1});
      rt->end();
    }
    RenderTexture* rt = nullptr;
  };
  Ref<Painter> p(new Painter);
  p->rt = rt.get();
  scene->addChild(p);
  p->scheduleUpdate();
  director().runWithScene(scene);
  frames(2);
  EXPECT_EQ(director().frameBuffer().at(0, 0), R);
  EXPECT_EQ(director().frameBuffer().at(3, 3), R);
}

}  // namespace
}  // namespace gd::test
