#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "gd/assets/Assets.h"
#include "gd/render/PngWriter.h"
#include "render_support.h"

namespace gd {
namespace {

Ref<Image> readBack(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  return Assets::decodePNG(bytes.data(), bytes.size(), &error);
}

TEST(RenderPng, WritesUnpremultipliedColourUprightForEitherRowOrder) {
  Image img(3, 2);
  testing::fill(img, 0xff00ff00u);
  img.set(0, 0, Image::pack(255, 0, 0, 255));
  img.set(1, 0, Image::pack(64, 32, 0, 128));  // half-transparent (128, 64, 0)
  img.set(2, 0, 0);
  std::string path = (std::filesystem::temp_directory_path() / "gd_render_png_test.png").string();
  for (bool bottomUp : {false, true}) {
    ASSERT_TRUE(writePNG(img, path, bottomUp));
    Ref<Image> back = readBack(path);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width(), 3);
    ASSERT_EQ(back->height(), 2);
    int top = bottomUp ? 1 : 0;
    EXPECT_EQ(back->at(0, top), Image::pack(255, 0, 0, 255));
    EXPECT_EQ(back->at(1, top), Image::pack(64, 32, 0, 128));
    EXPECT_EQ(back->at(2, top), 0u);
    EXPECT_EQ(back->at(0, 1 - top), 0xff00ff00u);
  }
  std::filesystem::remove(path);
}

TEST(RenderPng, ReportsFailureForAnUnwritablePathOrEmptyImage) {
  Image img(2, 2), empty;
  EXPECT_FALSE(writePNG(img, "/nonexistent-dir/x.png"));
  EXPECT_FALSE(writePNG(empty, (std::filesystem::temp_directory_path() / "gd_empty.png").string()));
}

}  // namespace
}  // namespace gd
