// Every name the game asks for is in the package and loads with the engine.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <set>

#include "package.h"
#include "gd/assets/ParticleConfig.h"

namespace {

// Frame names per atlas, read straight from the property lists, with each page's size.
struct AtlasInfo {
  std::vector<std::string> frames;
  // Counts only frames whose rotated key is followed by a true element; false or a missing key
  // adds nothing.
  int rotated = 0;
  std::string page;
  // Kept as the raw "{w,h}" text of the property list; the page-size test parses it.
  std::string size;
};

// Reads the lists with pugixml instead of the engine's loader, so the loader's own view cannot
// hide a duplicate. A list that fails to load records a failure without stopping and still gets an
// entry, with empty fields.
std::map<std::string, AtlasInfo> readAtlases() {
  std::map<std::string, AtlasInfo> out;
  for (const auto& n : packageNames()) {
    if (n.kind != "atlas") continue;
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file((std::string(GUMDROP_ASSETS_DIR) + "/" + n.name).c_str())) << n.name;
    AtlasInfo info;
    pugi::xml_node top = doc.child("plist").child("dict");
    // A property list dict holds keys and values as alternating siblings, so a key's value is the
    // element right after it.
    for (pugi::xml_node k = top.child("key"); k; k = k.next_sibling("key")) {
      pugi::xml_node value = k.next_sibling();
      if (std::string(k.text().get()) == "frames") {
        for (pugi::xml_node f = value.child("key"); f; f = f.next_sibling("key")) {
          info.frames.push_back(f.text().get());
          pugi::xml_node d = f.next_sibling("dict");
          // Booleans in a property list are empty elements named true or false, so the element's
          // name is compared here and not its text.
          for (pugi::xml_node fk = d.child("key"); fk; fk = fk.next_sibling("key"))
            if (std::string(fk.text().get()) == "rotated" && std::string(fk.next_sibling().name()) == "true")
              ++info.rotated;
        }
      } else if (std::string(k.text().get()) == "metadata") {
        for (pugi::xml_node mk = value.child("key"); mk; mk = mk.next_sibling("key")) {
          std::string key = mk.text().get();
          if (key == "textureFileName") info.page = mk.next_sibling().text().get();
          if (key == "size") info.size = mk.next_sibling().text().get();
        }
      }
    }
    out[n.name] = info;
  }
  return out;
}

}  // namespace

TEST(Package, HoldsEveryNameTheGameUses) {
  gd::Assets& a = package();
  std::vector<std::string> missing;
  for (const auto& n : packageNames()) {
    // Stays false for a kind that no branch below handles, so a mistyped kind in the list is
    // reported as missing too.
    bool ok = false;
    // Atlases and sounds are only looked up here; the other kinds must also come back as loaded
    // objects.
    if (n.kind == "atlas" || n.kind == "sound") ok = a.find(n.name).has_value();
    if (n.kind == "frame") ok = a.spriteFrame(n.name) != nullptr;
    if (n.kind == "file") ok = a.texture(n.name) != nullptr;
    if (n.kind == "particle") {
      const gd::ParticleConfig* p = a.particleConfig(n.name);
      ok = p && p->texture;
    }
    if (n.kind == "font") ok = a.font(n.name) != nullptr;
    if (!ok) missing.push_back(n.kind + " " + n.name);
  }
  // Names are gathered first and checked once, so a single run lists every gap.
  EXPECT_TRUE(missing.empty()) << "missing or unloadable: " << ::testing::PrintToString(missing);
  EXPECT_TRUE(std::filesystem::exists(std::string(GUMDROP_ASSETS_DIR) + "/MarketFelt-LICENSE.txt"));
}

TEST(Package, EachFrameLivesInExactlyOneAtlasAndPagesStaySmall) {
  auto atlases = readAtlases();
  ASSERT_EQ(atlases.size(), 4u);
  std::map<std::string, int> seen;
  int rotated = 0;
  for (const auto& [plist, info] : atlases) {
    for (const auto& f : info.frames) ++seen[f];
    rotated += info.rotated;
    int w = 0, h = 0;
    // Both numbers must parse, or w and h would stay 0 and pass the limits below.
    ASSERT_EQ(std::sscanf(info.size.c_str(), "{%d,%d}", &w, &h), 2) << plist;
    EXPECT_LE(w, 2048) << plist;
    EXPECT_LE(h, 2048) << plist;
    EXPECT_TRUE(package().texture(info.page)) << plist << " page " << info.page;
  }
  for (const auto& [name, count] : seen) EXPECT_EQ(count, 1) << name << " is in " << count << " atlases";
  for (const auto& n : packageNames()) {
    if (n.kind == "frame") {
      // A map's count is 0 or 1, so this checks presence alone; the loop above checks that no name
      // occurs twice.
      EXPECT_EQ(seen.count(n.name), 1u) << n.name;
    }
  }
  // Both ways of storing a frame are in use, so a loader that gets one wrong shows it.
  EXPECT_GT(rotated, 0);
  EXPECT_LT(rotated, static_cast<int>(seen.size()));
}

TEST(Package, BurstsEndAndTheStreamFlowsForEver) {
  struct Case {
    const char* file;
    bool forever;
  };
  const Case cases[] = {{"Star.plist", false},  {"liquid-white.plist", false}, {"fruit.plist", false},
                        {"ready.plist", false}, {"eat.plist", false},          {"water-1.plist", true}};
  for (const Case& c : cases) {
    const gd::ParticleConfig* p = package().particleConfig(c.file);
    ASSERT_TRUE(p) << c.file;
    EXPECT_GT(p->maxParticles, 0) << c.file;
    // Life is the divisor of the emission rate below.
    EXPECT_GT(p->life, 0) << c.file;
    if (c.forever) {
      EXPECT_EQ(p->duration, -1) << c.file;
      EXPECT_EQ(p->gravity.y < 0 || (p->angle > 180 && p->angle < 360), true) << c.file << " must fall";
    } else {
      // A burst needs a positive, finite duration, as -1 marks the endless stream. With 30
      // particles, life 0.5 and duration 0.25, the rate is 60 a second and 15 come out, just
      // enough for the last check.
      EXPECT_GT(p->duration, 0) << c.file;
      EXPECT_LE(p->duration, 1.5) << c.file;
      // Emitting maxParticles / life a second, a burst must still throw out a handful.
      EXPECT_GE(p->maxParticles / p->life * p->duration, 15) << c.file;
    }
  }
}
