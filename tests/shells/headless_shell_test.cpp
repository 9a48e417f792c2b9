/*
 * Runs the headless shell with short scripts and compares its JSON answers, its log and its exit
 * status. Each test hands a script and options to run(), which returns the status, the parsed
 * answers, and the raw output and error text. Expected answers are patterns: fields they leave out
 * are not compared, "$any" accepts any value and "$absent" demands that the field is missing. Two
 * kinds of trouble are kept apart: a query that cannot be answered gives an error answer and the
 * script goes on, while a bad line stops the run with status 2.
 */
#include <fstream>
#include <iterator>

#include "shell_test_support.h"

namespace gumdrop::testing {
namespace {

// Keeps only the touch lines of a log answer, in order, so that other lines the game logs do not
// upset the counts.
std::vector<std::string> touchLines(const Json& logAnswer) {
  std::vector<std::string> out;
  for (const auto& line : logAnswer.at("log"))
    if (line.get<std::string>().starts_with("touch ")) out.push_back(line);
  return out;
}

// A file that cannot be opened gives an empty string, so a comparison of two files also needs a
// check that one is not empty.
std::string readFile(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// One script with its options, and one pattern for each answer it should give; an empty list means
// no answers at all.
struct QueryCase {
  const char* name;
  std::vector<std::string> args;
  const char* script;
  std::vector<std::string> expected;
};

TEST_F(ShellTest, QueriesAnswerOneJsonLineEach) {
  // Numbers worth knowing: wait 0.5 is 30 frames, so 3 + 30 gives frame 33. On the 720 x 1280
  // window the cup's (100, 200) becomes 100 * 1.125 = 112.5 and 200 * 1.125 + 100 = 325. Sounds,
  // links and log lines are handed out once, so a second query straight after the first finds its
  // list empty, while the music's state is reported again.
  const QueryCase cases[] = {
      {"scene before and after frames",
       {},
       "scene\nframes 3\nwait 0.5\nscene\n",
       {R"({"scene": "TestLayer", "stack": ["TestLayer"], "frame": 0})",
        R"({"scene": "TestLayer", "stack": ["TestLayer"], "frame": 33})"}},
      {"comments, blank lines and hold are no frames",
       {},
       "# a comment\n\n   \nframes 2 # two frames\nhold 3\nscene\n",
       {R"({"frame": 2})"}},
      {"quit ends the script", {}, "frames 1\nquit\nscene\n", {}},
      {"a sprite's fields",
       {},
       "frames 1\nfind cup\n",
       {R"({"nodes": [{"type": "Sprite", "name": "cup", "tag": 7, "z": 0, "pos": [100, 200],
            "anchor": [0.5, 0.5], "scale": [1, 1], "size": [8, 8], "rot": 0, "opacity": 255,
            "color": [255, 255, 255], "visible": true, "flip": [true, false], "world": [100, 200],
            "file": "dot.png", "actions": 0, "blend": ["ONE", "ONE_MINUS_SRC_ALPHA"],
            "class": {"$absent": true}, "text": {"$absent": true}, "frame": {"$absent": true},
            "enabled": {"$absent": true}, "clip": {"$absent": true}, "active": {"$absent": true},
            "children": {"$absent": true}}]})"}},
      {"world is in window points on a tall window",
       {"--size", "720x1280"},
       "frames 1\nfind cup\nfind innerLayer\n",
       {R"({"nodes": [{"world": [112.5, 325]}]})",
        R"({"nodes": [{"type": "Layer", "pos": [0, 100], "scale": [1.125, 1.125], "anchor": [0, 0],
            "flip": {"$absent": true}, "blend": {"$absent": true}}]})"}},
      {"fields of labels, menu items, particles, masks and game classes",
       {},
       "frames 1\nfind type=Label\nfind button\nfind sparkle\nfind mask\nfind class=TestLayer\n",
       {R"({"nodes": [{"text": "hello, big world", "file": {"$absent": true}}]})",
        R"({"nodes": [{"type": "MenuItem", "file": "button.png", "enabled": true, "selected": false}]})",
        R"({"nodes": [{"type": "ParticleSystem", "active": "$any", "blend": "$any"}]})",
        R"({"nodes": [{"class": "ClipNode", "clip": [10, 20, 30, 40]}]})",
        R"({"nodes": [{"type": "Layer", "name": {"$absent": true}}]})"}},
      {"selectors",
       {},
       "frames 1\nfind name=cup\nfind file=dot.png\nfind type=Sprite,tag=7\nfind tag=7,type=Label\n"
       "find type=Label,text=hello, big world\nfind text=hello\nfind nothing\n",
       {R"({"nodes": [{"name": "cup"}]})", R"({"nodes": [{"name": "cup"}, {"name": "sticker"}]})",
        R"({"nodes": [{"name": "cup"}]})", R"({"nodes": []})", R"({"nodes": [{"type": "Label"}]})",
        R"({"nodes": []})", R"({"nodes": []})"}},
      {"the tree nests children in drawing order",
       {},
       "frames 1\ntree\n",
       {R"({"tree": {"type": "Scene", "children": [{"class": "TestLayer", "children": [
            {"file": "red.png", "z": -1, "children": []}, {"name": "innerLayer", "children": "$any"}]}]}})"}},
      {"settings written by the script",
       {},
       "set gameType int -3\nset adHeight int 50\nset adHeight int 0\nset language string de\n"
       "set note string  \"two\"  words\\ \xc3\xa9 # a comment\nset empty string\nsettings\n",
       {R"({"settings": {"gameType": -3, "adHeight": 0, "retina": false, "language": "de",
            "note": "\"two\"  words\\ \u00e9", "empty": ""}})"}},
      {"the shell tells the game about two pixels per point",
       {"--csf", "2"},
       "settings\nset retina bool false\nsettings\n",
       {R"({"settings": {"retina": true}})", R"({"settings": {"retina": false}})"}},
      {"sounds since the previous query, and the music now",
       {},
       "frames 1\nsounds\nframes 1\ndtap 300 300\nsounds\nsounds\n",
       {R"({"sounds": [{"frame": 0, "op": "music", "file": "music.mp3", "loop": true}],
            "music": {"playing": true, "file": "music.mp3", "volume": 1}})",
        R"({"sounds": [{"frame": 2, "op": "effect", "file": "tap.mp3", "loop": false, "id": 1}]})",
        R"({"sounds": [], "music": {"playing": true}})"}},
      {"links and log lines since the previous query",
       {},
       "frames 1\nlog\ntapnode button\nframes 1\nlinks\nlinks\nlog\n",
       {R"({"log": "$any"})", R"({"links": ["https://example.org/store"]})", R"({"links": []})",
        R"({"log": ["button tapped"]})"}},
      {"background and foreground reach the application, surface calls the start entry",
       {},
       "frames 1\nlog\nbackground\nframes 2\nforeground\nsurface\nlog\n",
       {R"({"log": "$any"})", R"({"log": ["background", "foreground", "start 640 960"]})"}},
  };
  // Settings outlast a run within one test, so a key set by one case is still stored when later
  // cases run; patterns here must not demand that such a key is missing.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expectAnswers(run(c.script, c.args), c.expected);
  }
}

TEST_F(ShellTest, DesignPointsUseTheGameLayoutOnEveryWindow) {
  struct Window {
    const char* size;
    const char* csf;
    const char* viewAt100x200;  // where design (100, 200) is, in window points from the top-left
  };
  // View points count down from the top. For 720 x 1280, y is 1280 - (200 * 1.125 + 100) = 955.
  // For 768 x 1024 the scale is 16/15 and the left offset 42.67, giving x = 149.33 and y = 1024 -
  // 213.33 = 810.67.
  const Window windows[] = {
      {"640x960", "1", "100.00 760.00"},  {"720x1280", "1", "112.50 955.00"},
      {"768x1024", "1", "149.33 810.67"}, {"640x960", "2", "100.00 760.00"},
      {"720x1280", "2", "112.50 955.00"}, {"768x1024", "2", "149.33 810.67"},
      {"768x1024", "3", "149.33 810.67"},
  };
  // The fit is worked out in pixels, but a window point is the same place at any pixel density.
  for (const auto& w : windows) {
    // Without an innerLayer in the scene the shell has to work out the mapping from the window
    // size, and must arrive at the same point.
    for (bool inner : {true, false}) {
      SCOPED_TRACE(std::string(w.size) + " csf " + w.csf +
                   (inner ? " with innerLayer" : " by the rule alone"));
      ScriptRun r = run("frames 1\nddown 100 200\ndmove 100 200\ndup 100 200\nlog\n",
                        {"--size", w.size, "--csf", w.csf}, {.innerLayer = inner});
      ASSERT_EQ(r.status, 0) << r.err;
      ASSERT_EQ(r.answers.size(), 1u);
      std::vector<std::string> touches = touchLines(r.answers[0]);
      ASSERT_EQ(touches.size(), 3u) << r.out;
      // Looks for the view and the design position in one piece of text, so both must be right on
      // the same line.
      for (const char* phase : {"began", "moved", "ended"})
        EXPECT_NE(
            r.out.find(std::string("touch ") + phase + " view " + w.viewAt100x200 + " design 100.00 200.00"),
            std::string::npos)
            << r.out;
    }
  }
}

TEST_F(ShellTest, BeforeTheFirstFrameQueriesSeeTheSceneStartUpRan) {
  // Its nodes are in place, but nothing is on stage to take a touch yet.
  ScriptRun r = run("find cup\ndpixel 100 200\ntapnode cup\nscene\n");
  EXPECT_EQ(r.status, 2);
  ASSERT_EQ(r.answers.size(), 2u) << r.out;
  EXPECT_TRUE(jsonMatches(R"({"nodes": [{"name": "cup", "world": [100, 200]}]})", r.answers[0]));
  EXPECT_TRUE(jsonMatches(R"({"error": "$any"})", r.answers[1]));
  EXPECT_NE(r.err.find("line 3: tapnode: no scene is on stage before the first frame"), std::string::npos)
      << r.err;
}

TEST_F(ShellTest, DragMovesInEvenStepsWithOneFrameEach) {
  // The first log query empties the log, so the second holds the drag alone.
  ScriptRun r = run("frames 1\nlog\ndrag 100 100 200 300 4\nscene\nlog\n", {"--size", "720x1280"});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.answers.size(), 3u);
  // One frame before the drag and one for each of its 4 steps.
  EXPECT_TRUE(jsonMatches(R"({"frame": 5})", r.answers[1]));
  std::vector<std::string> touches = touchLines(r.answers[2]);
  // Pairs of phase and design point. A step is (200 - 100) / 4 = 25 across and (300 - 100) / 4 =
  // 50 up; the finger lifts where the last move left it.
  const char* expected[] = {"began", "100.00 100.00", "moved", "125.00 150.00", "moved", "150.00 200.00",
                            "moved", "175.00 250.00", "moved", "200.00 300.00", "ended", "200.00 300.00"};
  ASSERT_EQ(touches.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_TRUE(touches[i].starts_with(std::string("touch ") + expected[2 * i])) << touches[i];
    EXPECT_NE(touches[i].find(std::string("design ") + expected[2 * i + 1]), std::string::npos) << touches[i];
  }
}

TEST_F(ShellTest, EachFingerIsItsOwnTouch) {
  // A command without a finger number means finger 0. It is lifted while finger 3 is still down,
  // which must not end the other touch.
  ScriptRun r =
      run("frames 1\nlog\nddown 10 10\nddown 20 20 3\ndmove 30 30 3\ndup 40 40\ndup 50 50 3\nlog\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> touches = touchLines(r.answers.at(1));
  // Triples of phase, design point and finger number, hence the steps of 3 below.
  const char* expected[] = {"began",       "10.00 10.00", "0",           "began",       "20.00 20.00",
                            "3",           "moved",       "30.00 30.00", "3",           "ended",
                            "40.00 40.00", "0",           "ended",       "50.00 50.00", "3"};
  ASSERT_EQ(touches.size(), 5u) << r.out;
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_TRUE(touches[i].starts_with(std::string("touch ") + expected[3 * i])) << touches[i];
    EXPECT_NE(touches[i].find(std::string("design ") + expected[3 * i + 1]), std::string::npos) << touches[i];
    EXPECT_TRUE(touches[i].ends_with(std::string("finger ") + expected[3 * i + 2])) << touches[i];
  }
}

TEST_F(ShellTest, StartReplacesTheRunningSceneAtTheNextFrame) {
  // The old and the new scene have the same name, so it is the stack that tells: it stays one
  // deep, meaning the scene was replaced and not pushed on top.
  ScriptRun r = run("frames 1\nset shape int 2\nstart TestLayer\nscene\nframes 1\nscene\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.answers.size(), 2u) << r.out;
  EXPECT_TRUE(jsonMatches(R"({"scene": "TestLayer", "stack": ["TestLayer"], "frame": 1})", r.answers[0]));
  EXPECT_TRUE(jsonMatches(R"({"scene": "TestLayer", "stack": ["TestLayer"], "frame": 2})", r.answers[1]));
}

TEST_F(ShellTest, TapnodeTapsTheCentreOfTheFirstMatch) {
  // The cup's centre is at design (100, 200); its shadow (z -1) draws first but is not a cup.
  ScriptRun r = run("frames 1\nlog\ntapnode type=Sprite,tag=7\nlog\nscene\n", {"--size", "768x1024"});
  ASSERT_EQ(r.status, 0) << r.err;
  // answers[0] is the log from before the tap, read only to empty it.
  std::vector<std::string> touches = touchLines(r.answers[1]);
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_NE(touches[0].find("began view 149.33 810.67 design 100.00 200.00"), std::string::npos)
      << touches[0];
  EXPECT_TRUE(touches[1].starts_with("touch ended")) << touches[1];
  // One frame from the script and one taken by the tap itself.
  EXPECT_TRUE(jsonMatches(R"({"frame": 2})", r.answers[2]));
}

TEST_F(ShellTest, FindListsNodesInDrawingOrder) {
  ScriptRun r = run("frames 1\nfind type=Sprite\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const Json& nodes = r.answers.at(0).at("nodes");
  // Guards the four indexed reads below.
  ASSERT_GE(nodes.size(), 4u);
  // Children of negative z before their parent, the others after it.
  EXPECT_EQ(nodes[0].value("file", ""), "red.png");
  EXPECT_EQ(nodes[1].value("name", ""), "shadow");
  EXPECT_EQ(nodes[2].value("name", ""), "cup");
  EXPECT_EQ(nodes[3].value("name", ""), "sticker");
}

TEST_F(ShellTest, DownnodeAndUpnodeHoldAFingerOnTheCentreOfTheFirstMatch) {
  // Held over frames of their own, unlike tapnode; the same point on any window shape.
  ScriptRun r = run("frames 1\nlog\ndownnode cup\nframes 3\nupnode cup\nframes 1\nlog\nscene\n",
                    {"--size", "768x1024"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> touches = touchLines(r.answers[1]);
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_NE(touches[0].find("began view 149.33 810.67 design 100.00 200.00"), std::string::npos)
      << touches[0];
  EXPECT_NE(touches[1].find("ended view 149.33 810.67 design 100.00 200.00"), std::string::npos)
      << touches[1];
  // 1 + 3 + 1 frames: unlike tapnode, downnode and upnode take none themselves, so the script
  // decides how long the finger stays.
  EXPECT_TRUE(jsonMatches(R"({"frame": 5})", r.answers[2]));
}

TEST_F(ShellTest, HeldNodesAreSeenByHeldAndRtpixelOnly) {
  // "kept" is held by the game outside the scene tree, so find does not see it, and held in turn
  // does not list the cup, which is in the tree. The last command matches by type alone and gets
  // white, the canvas's colour at 0 0 in the pixel test below, so nodes in the tree come before
  // held ones.
  ScriptRun r =
      run("frames 1\nheld kept\nfind kept\nrtpixel kept 1 1\nheld cup\nrtpixel type=RenderTexture 0 0\n");
  expectAnswers(r,
                {R"({"nodes": [{"type": "RenderTexture", "name": "kept", "pos": [30, 40], "size": [2, 2]}]})",
                 R"({"nodes": []})", R"({"rgba": [255, 0, 0, 255]})", R"({"nodes": []})",
                 R"({"rgba": [255, 255, 255, 255]})"});
}

TEST_F(ShellTest, TheGameEndingItselfEndsTheScript) {
  // The game leaves on Back. The run then gives one closing answer in place of what the rest of
  // the script would have said, and the status is still 0.
  ScriptRun r = run("frames 1\nback\nframes 5\nscene\n");
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.answers.size(), 1u) << r.out;
  EXPECT_TRUE(jsonMatches(R"({"ended": true, "frame": 2})", r.answers[0]));
}

TEST_F(ShellTest, SettingsPersistAcrossRuns) {
  ASSERT_EQ(run("set shape int 4\nset help_garbage bool true\nset language string pt\n").status, 0);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / "settings.txt"));
  // The second run sets nothing itself, so these values can only come from the file the first one
  // saved.
  expectAnswers(run("settings\n"),
                {R"({"settings": {"help_garbage": true, "language": "pt", "retina": false, "shape": 4}})"});
}

TEST_F(ShellTest, PixelsComeFromTheLastDrawnFrame) {
  // Before the first frame there is no picture, so the first two queries get errors. Pixels of a
  // 640 wide window run from 0 to 639, which puts 640 outside. A fraction such as 3.5 is accepted
  // inside the canvas, 9 9 lies beyond it, and the cup is a sprite with no texture of its own to
  // read.
  ScriptRun r =
      run("pixel 1 1\nshot early.png\nframes 1\npixel 1 1\ndpixel 100 200\npixel 640 10\n"
          "rtpixel canvas 0 0\nrtpixel canvas 0 3.5\nrtpixel canvas 9 9\nrtpixel cup 0 0\n");
  expectAnswers(r,
                {R"({"error": "$any"})", R"({"error": "$any"})", R"({"rgba": [255, 0, 0, 255]})",
                 R"({"rgba": [0, 255, 0, 255]})", R"({"error": "$any"})", R"({"rgba": [255, 255, 255, 255]})",
                 R"({"rgba": [0, 0, 255, 255]})", R"({"error": "$any"})", R"({"error": "$any"})"});
}

TEST_F(ShellTest, ShotWritesTheFrameAtItsPixelSize) {
  std::filesystem::path file = dir_ / "shots" / "a.png";
  ScriptRun r = run("frames 1\nshot " + file.string() + "\n", {"--size", "320x200", "--csf", "2"});
  // The answer gives the size in points; the file itself is in pixels, 320 * 2 by 200 * 2, as its
  // header shows below.
  expectAnswers(r, {R"({"shot": ")" + file.string() + R"(", "w": 320, "h": 200})"});
  std::string png = readFile(file);
  // The signature, the first chunk's length and name, and the two sizes at bytes 16 and 20 take up
  // the first 24 bytes of a PNG.
  ASSERT_GE(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // PNG numbers are big-endian. The step through uint8_t matters where char is signed: a byte
  // above 127 would otherwise spread ones over the upper bits.
  auto be32 = [&](size_t at) {
    return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
           (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3]));
  };
  EXPECT_EQ(be32(16), 640u);
  EXPECT_EQ(be32(20), 400u);

  // The path is resolved before folders are made: only the folder the shot lands in appears.
  std::string detour = (dir_ / "made" / ".." / "out" / "c.png").string();
  expectAnswers(run("frames 1\nshot " + detour + "\n"), {R"({"shot": ")" + detour + R"("})"});
  EXPECT_TRUE(std::filesystem::exists(dir_ / "out" / "c.png"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "made"));

  // A file that cannot be written is an error answer, never a shot.
  std::ofstream(dir_ / "plain") << "x";
  // "plain" is an ordinary file, so no folder of that name can be made to hold the shot.
  ScriptRun failed = run("frames 1\nshot " + (dir_ / "plain" / "b.png").string() + "\n");
  expectAnswers(failed, {R"({"error": "$any", "shot": {"$absent": true}})"});
}

TEST_F(ShellTest, ScriptsComeFromAFileOrStandardInput) {
  std::ofstream(dir_ / "script.gd") << "frames 2\nscene\n";
  // Standard input offers 9 frames, but the answer says 2: with a file named, standard input is
  // not used.
  expectAnswers(run("frames 9\n", {"--script", (dir_ / "script.gd").string()}), {R"({"frame": 2})"});
  // The last line counts even without a line break after it.
  expectAnswers(run("frames 3\nscene", {"--script", "-"}), {R"({"frame": 3})"});
}

// Included paths are relative to the file that names them, wherever the run started, and a
// file may be included again once it is closed.
TEST_F(ShellTest, IncludeReadsAScriptFromTheIncludingScriptsFolder) {
  std::filesystem::create_directories(dir_ / "demo" / "steps");
  std::ofstream(dir_ / "demo" / "main.gd") << "frames 1\nscene\ninclude steps/one.gd\nscene\n"
                                              "include steps/two.gd\nscene\n";
  std::ofstream(dir_ / "demo" / "steps" / "one.gd") << "frames 2\nscene\ninclude two.gd # beside one.gd\n";
  std::ofstream(dir_ / "demo" / "steps" / "two.gd") << "frames 3\nscene\n";
  std::ofstream(dir_ / "demo" / "steps" / "stop.gd") << "frames 1\nquit\nscene\n";
  // Frames add up across files: 1 in main.gd, 2 more in one.gd make 3, and 3 from two.gd make 6.
  // Back in main.gd it is still 6, then the second reading of two.gd makes 9. "include two.gd"
  // inside one.gd finds its file only because the path starts from the steps folder.
  expectAnswers(run("", {"--script", (dir_ / "demo" / "main.gd").string()}),
                {R"({"frame": 1})", R"({"frame": 3})", R"({"frame": 6})", R"({"frame": 6})",
                 R"({"frame": 9})", R"({"frame": 9})"});
  // From standard input a relative path is the working folder's; an absolute one is as written.
  expectAnswers(run("include " + (dir_ / "demo" / "steps" / "two.gd").string() + "\nscene\n"),
                {R"({"frame": 3})", R"({"frame": 3})"});
  // quit in an included script ends the whole run.
  expectAnswers(run("include " + (dir_ / "demo" / "steps" / "stop.gd").string() + "\nscene\n"), {});
}

TEST_F(ShellTest, ABadIncludeStopsTheRunWithStatusTwo) {
  // Writes a script into the test's folder and gives back its full path.
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
    return (dir_ / name).string();
  };
  write("self.gd", "scene\ninclude self.gd\n");
  write("a.gd", "include b.gd\n");
  write("b.gd", "scene\ninclude ./a.gd\n");
  write("bad.gd", "frames 1\nscene\njump\nscene\n");
  // A chain of different files, so no loop is involved. It is longer than the limit allows, which
  // makes the depth the thing that stops it before the last link, deep18.gd, is found missing.
  for (int i = 0; i <= 17; ++i)
    write("deep" + std::to_string(i) + ".gd", "include deep" + std::to_string(i + 1) + ".gd\n");
  struct Bad {
    const char* script;
    size_t answers;  // those given before the bad line
    const char* message;
  };
  // Errors inside an included file are reported through each file on the way, so a message carries
  // one "line N" for each level. In a.gd the loop is closed under another spelling, ./a.gd, and
  // must still be recognised as the same file.
  const Bad bad[] = {
      {"self.gd", 1, "line 2: include: self.gd is already being read (an include loop)"},
      {"a.gd", 1, "line 1: include b.gd: line 2: include: ./a.gd is already being read (an include loop)"},
      {"bad.gd", 1, "line 3: unknown command 'jump'"},
      {"deep0.gd", 0, "would nest more than 16 scripts deep"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.script);
    write("main.gd", std::string("include ") + b.script + "\nscene\n");
    ScriptRun r = run("", {"--script", (dir_ / "main.gd").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.answers.size(), b.answers) << "what came before runs, nothing after";
    // main.gd names the script on its first line, so the report has to start there, whatever went
    // wrong deeper down.
    EXPECT_NE(r.err.find(std::string("line 1: include ") + b.script + ": "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(b.message), std::string::npos) << r.err;
  }
  // What cannot be read: no file, a folder, no name.
  const std::pair<std::string, const char*> unreadable[] = {
      {"include " + (dir_ / "missing.gd").string(), "include: cannot read"},
      {"include " + dir_.string(), "include: cannot read"},
      {"include", "include needs a file name"},
  };
  for (const auto& [line, message] : unreadable) {
    SCOPED_TRACE(line);
    ScriptRun r = run("scene\n" + line + "\nscene\n");
    EXPECT_EQ(r.status, 2);
    // The scene query before the include is answered, the one after it is not.
    EXPECT_EQ(r.answers.size(), 1u);
    EXPECT_NE(r.err.find(std::string("line 2: ") + message), std::string::npos) << r.err;
  }
}

TEST_F(ShellTest, SameScriptAndSeedGiveTheSameBytes) {
  // The shot goes last and only its file name differs between runs, so everything before it can be
  // compared as it is.
  auto script = [&](const char* shot) {
    return "frames 2\ndtap 10 10\ndrag 10 10 600 900 5\nlog\nsounds\ntree\nshot " + (dir_ / shot).string() +
           "\n";
  };
  ScriptRun a = run(script("a.png"), {"--seed", "42"});
  ScriptRun b = run(script("b.png"), {"--seed", "42"});
  ScriptRun c = run(script("c.png"), {"--seed", "43"});
  ASSERT_EQ(a.status, 0) << a.err;
  // Cuts the output at the shot's answer, which holds the file name and would differ in any case.
  auto withoutShot = [](std::string out) { return out.substr(0, out.rfind("{\"shot\"")); };
  EXPECT_EQ(withoutShot(a.out), withoutShot(b.out));
  EXPECT_EQ(readFile(dir_ / "a.png"), readFile(dir_ / "b.png"));
  // Two missing files would also compare equal, so at least one has to have content.
  EXPECT_FALSE(readFile(dir_ / "a.png").empty());
  // The random source is the seed's: the touches logged their draws.
  EXPECT_NE(withoutShot(a.out), withoutShot(c.out));
}

TEST_F(ShellTest, BadOptionsExitWithStatusTwo) {
  const std::vector<std::string> bad[] = {
      {"--bogus"},
      {"--size"},
      {"--size", "640"},
      {"--size", "0x960"},
      {"--size", "-1x960"},
      {"--size", "axb"},
      {"--csf", "0"},
      {"--csf", "two"},
      {"--csf", "nan"},
      {"--seed", "-1"},
      {"--seed", "1.5"},
      {"--script", "/no/such/script"},
      {"--assets", "/no/such/folder"},
      {"--lang"},
      {"--lang="},
  };
  for (const auto& args : bad) {
    SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
    // The script itself is fine and would give one answer; an empty output shows that the run was
    // refused before any line of it ran.
    ScriptRun r = run("scene\n", args);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_NE(r.err.find("gumdrop: "), std::string::npos) << r.err;
  }
}

// The same seed plays the same events: the summary, the game's log and the final tree are equal;
// another seed plays others. The test game ends on Back, so the monkey also starts it again.
TEST_F(ShellTest, MonkeyPlaysReproduciblyFromItsSeedAndLeaksNothing) {
  const std::string script = "frames 1\nmonkey 400 5\nlog\ntree\n";
  const std::vector<std::string> small = {"--size", "160x240"};
  // Two runs with seed 5 and one with seed 6, all on a small window.
  ScriptRun a = run(script, small), b = run(script, small),
            other = run("frames 1\nmonkey 400 6\nlog\ntree\n", small);
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(a.answers.size(), 3u) << a.out;
  // Compares the complete output, so the summary, the log and the tree must agree to the byte.
  EXPECT_EQ(a.out, b.out);
  EXPECT_NE(a.out, other.out);
  expectAnswers(a, {R"({"monkey": {"seed": 5, "events": 400, "scenes": ["TestLayer"], "leaked": 0}})",
                    R"({"log": "$any"})", R"({"tree": "$any"})"});
  const Json& m = a.answers[0]["monkey"];
  // Some events take more than one frame, or frames pass between them, so the count has to exceed
  // the 400 events.
  EXPECT_GT(m["frames"].get<long>(), 400);
  EXPECT_GE(m["restarts"].get<long>(), 1);
  // Several fingers have to be down at once at some point, but no more than five.
  EXPECT_GE(m["fingers"].get<int>(), 2);
  EXPECT_LE(m["fingers"].get<int>(), 5);
  EXPECT_EQ(m["live"].get<long>() > 0, true);
  EXPECT_GT(touchLines(a.answers[1]).size(), 100u);

  // Zero events only closes with the restart; the game goes on after the monkey.
  ScriptRun none = run("monkey 0\nframes 2\nscene\n", small);
  // With no seed given, 1 is used. The monkey's own frame count is 0, so frame 2 comes entirely
  // from the script's "frames 2".
  expectAnswers(none, {R"({"monkey": {"seed": 1, "events": 0, "frames": 0, "leaked": 0}})",
                       R"({"scene": "TestLayer", "frame": 2})"});
}

TEST_F(ShellTest, ABadScriptLineStopsTheRunWithStatusTwo) {
  struct Bad {
    const char* line;
    const char* message;
  };
  // Each message is only a part of what is printed. The lines cover unknown commands, missing or
  // extra arguments, numbers that are malformed, negative or not whole, and names that match no
  // node or scene.
  const Bad bad[] = {
      {"jump 1", "unknown command 'jump'"},
      {"frames", "frames takes 1 number,"},
      {"tap 1", "tap takes 2 numbers"},
      {"back now", "back takes no arguments"},
      {"frames x", "bad number 'x'"},
      {"frames 1.5", "whole number"},
      {"dtap 1 nan", "bad number 'nan'"},
      {"wait -1", "at least 0"},
      {"set k int 1.5", "bad number '1.5'"},
      {"set k bool yes", "true or false"},
      {"set k float 1", "int, bool or string"},
      {"set k int", "usage: set KEY int N"},
      {"set k string \xff", "UTF-8 text of at most 4096 bytes"},
      {"set k=v int 1", "cannot be a settings key"},
      {"find bogus=1", "unknown selector key 'bogus'"},
      {"find tag=x", "bad number 'x'"},
      {"find cup type=Sprite", "joined by ','"},
      {"tapnode nothing", "no node matches 'nothing'"},
      {"downnode nothing", "downnode: no node matches 'nothing'"},
      {"rtpixel canvas 1", "needs a selector and x y"},
      {"down 1 1 1.5", "the finger id must be a whole number"},
      {"ddown 1 1 -2", "the finger id must be a whole number"},
      {"move 1 1 2 3", "move takes 2 numbers and an optional finger id"},
      {"start Nowhere", "no scene named 'Nowhere' (scenes: TestLayer)"},
      {"start", "start needs a scene name"},
      {"monkey", "usage: monkey EVENTS [SEED]"},
      {"monkey 1 2 3", "usage: monkey EVENTS [SEED]"},
      {"monkey -5", "at least 0"},
      {"monkey 10 -1", "seed must be a whole number"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.line);
    // The bad line is the fourth: the blank third line does nothing but is counted, so the number
    // reported fits what an editor shows.
    ScriptRun r = run(std::string("frames 1\nscene\n\n") + b.line + "\nscene\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.answers.size(), 1u) << "the line before runs, the line after does not";
    EXPECT_NE(r.err.find(std::string("line 4: ")), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(b.message), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace gumdrop::testing
