/*
 * Checks where log and trace lines end up: standard error gets traces only when verbose, while a
 * script's record gets both kinds either way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gd/base/Log.h"
#include "gd/runtime/Context.h"
#include "shells/desktop/DesktopPlatform.h"

using gumdrop::desktop::DesktopPlatform;

namespace {

// Logs one warning and one trace line through the engine with the platform installed, and
// returns what reached standard error.
std::string logBoth(DesktopPlatform& platform) {
  gd::context().platform = &platform;
  testing::internal::CaptureStderr();
  gd::log("assets: missing file %s", "a.png");
  gd::trace("NEW POS : %d", 3);
  std::string err = testing::internal::GetCapturedStderr();
  // The platform belongs to the caller and soon goes out of scope, so the context must not keep
  // its address.
  gd::context().platform = nullptr;
  return err;
}

}  // namespace

TEST(DesktopLog, TraceLinesReachStandardErrorOnlyWhenVerboseButAScriptSeesThemAlways) {
  for (bool verbose : {false, true}) {
    // A record for each pass, so that the lines of the first cannot show up in the second.
    gumdrop::script::ShellRecord record;
    DesktopPlatform platform(&record);
    platform.setVerbose(verbose);
    std::string expected = verbose ? "assets: missing file a.png\nNEW POS : 3\n" : "assets: missing file a.png\n";
    EXPECT_EQ(logBoth(platform), expected) << "verbose " << verbose;
    EXPECT_EQ(record.takeLog(), (std::vector<std::string>{"assets: missing file a.png", "NEW POS : 3"}));
  }
  // With no record to write to, the platform still logs, and it is not verbose unless told to be.
  DesktopPlatform unscripted;
  EXPECT_EQ(logBoth(unscripted), "assets: missing file a.png\n");
}
