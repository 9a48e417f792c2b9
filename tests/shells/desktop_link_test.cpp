/*
 * Checks which links LinkOpener accepts, then starts real child processes to see what a browser
 * would receive. Both process tests write a small shell script as the browser, in a folder named
 * after the process id so that parallel runs do not collide. The child may outlive open(), so they
 * poll reap() until running() drops to zero before they read what the script left behind.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "shells/desktop/LinkOpener.h"

using gumdrop::desktop::LinkOpener;
namespace fs = std::filesystem;

TEST(LinkOpener, OnlyWebLinksAreHandedOn) {
  // The scheme matches in either case, something must follow it, and the whole string counts: a
  // leading space or a newline inside turns down an otherwise good link.
  struct Case {
    const char* url;
    bool web;
  } cases[] = {
      {"https://play.example.org/store/apps/details?id=org.gumdrop", true},
      {"http://example.org", true},
      {"HTTPS://EXAMPLE.ORG/", true},
      {"https://", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"--help", false},
      {"", false},
      {"https://example.org/\nsecond-line", false},
      {" https://example.org", false},
  };
  for (auto c : cases) EXPECT_EQ(LinkOpener::isWebLink(c.url), c.web) << c.url;
}

TEST(LinkOpener, PassesTheLinkAsOneArgumentWithoutAShell) {
  fs::path dir = fs::temp_directory_path() / ("gd-link-" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path program = dir / "fake-open", out = dir / "args", pwned = dir / "pwned";
  {
    std::ofstream p(program);
    // Prints the argument count, then each argument on its own line, so a link split into words
    // would change the first line.
    p << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << out.string() << "'\n";
  }
  fs::permissions(program, fs::perms::owner_all);

  LinkOpener opener(program.string());
  // A shell would split this link at the & and the semicolon and run the touch, leaving the pwned
  // file behind as proof.
  std::string url = "https://example.org/?a=1&b=$(touch " + pwned.string() + ");c='x y'";
  ASSERT_TRUE(opener.open(url));
  // Waits at most 500 times 10 ms, about five seconds, so a child that hangs fails the check below
  // instead of blocking the test.
  for (int i = 0; i < 500 && opener.running() > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    opener.reap();
  }
  EXPECT_EQ(opener.running(), 0u) << "the finished child is reaped";
  std::ifstream in(out);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists(pwned));

  EXPECT_FALSE(opener.open("file:///etc/passwd"));
  // A program that cannot be started must show in the result of open() itself.
  EXPECT_FALSE(LinkOpener((dir / "missing-program").string()).open("https://example.org"));
  fs::remove_all(dir);
}

// The desktop's standard input may be a driver script and its standard output the script's
// answers: the browser gets neither.
TEST(LinkOpener, KeepsTheBrowserOffStandardInputAndOutput) {
  fs::path dir = fs::temp_directory_path() / ("gd-link-io-" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path program = dir / "chatty-open", readIn = dir / "read", answers = dir / "answers";
  {
    std::ofstream p(program);
    p << "#!/bin/sh\necho 'Opening in existing browser session.'\ncat > '" << readIn.string() << "'\n";
  }
  fs::permissions(program, fs::perms::owner_all);

  int script[2];
  ASSERT_EQ(pipe(script), 0);
  ASSERT_EQ(write(script[1], "frames 1\n", 9), 9);
  // With the write end closed, a child that did inherit the pipe would read nine bytes and then
  // end of file, so its cat finishes.
  close(script[1]);
  int savedIn = dup(0), savedOut = dup(1);
  int out = open(answers.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(script[0], 0);
  dup2(out, 1);
  LinkOpener opener(program.string());
  bool started = opener.open("https://example.org");
  // Restored before the first assertion after the swap: a failure reported earlier would be
  // printed into the answers file.
  dup2(savedIn, 0);
  dup2(savedOut, 1);
  close(savedIn);
  close(savedOut);
  close(script[0]);
  close(out);
  ASSERT_TRUE(started);
  for (int i = 0; i < 500 && opener.running() > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    opener.reap();
  }
  ASSERT_EQ(opener.running(), 0u);
  // The child's own redirection creates the read file, so a size of zero means that cat ran and
  // got nothing.
  EXPECT_EQ(fs::file_size(answers), 0u) << "the browser wrote into the answers";
  EXPECT_EQ(fs::file_size(readIn), 0u) << "the browser read the script";
  fs::remove_all(dir);
}
