/*
 * Runs a script through the headless shell inside the test process and compares its JSON answers
 * with expected text. The fixture makes a temporary folder for each test, and a run uses it for
 * both data and assets. Output is captured in string streams, then split into one JSON answer per
 * line. Comparison walks the expected and actual values together and gathers the mismatches it
 * finds, so one failure can report several.
 */
#include "shell_test_support.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "shells/headless/HeadlessShell.h"

namespace gumdrop::testing {

namespace {

// Recurses with the path to the current value, so a message says where it failed: {"a":[1]}
// against {"a":[2]} gives ".a[0]: expected 1, got 2".
void match(const Json& want, const Json& got, const std::string& path, std::vector<std::string>& errors) {
  if (want.is_object()) {
    if (!got.is_object()) {
      errors.push_back(path + ": expected an object, got " + got.dump());
      return;
    }
    for (const auto& [key, value] : want.items()) {
      bool absent = value.is_object() && value.contains("$absent");
      if (absent) {
        if (got.contains(key))
          errors.push_back(path + "." + key + ": should be absent, is " + got[key].dump());
      } else if (!got.contains(key)) {
        errors.push_back(path + "." + key + ": missing in " + got.dump());
      } else if (!(value.is_string() && value == "$any")) {
        // "$any" is recognised only here, as the value of an object key; inside a list it is
        // compared as an ordinary string.
        match(value, got[key], path + "." + key, errors);
      }
    }
  } else if (want.is_array()) {
    // A different length stops here, since the loop below indexes both lists by the expected size.
    if (!got.is_array() || got.size() != want.size()) {
      errors.push_back(path + ": expected " + want.dump() + ", got " + got.dump());
      return;
    }
    for (size_t i = 0; i < want.size(); ++i)
      match(want[i], got[i], path + "[" + std::to_string(i) + "]", errors);
  } else if (want.is_number() && !want.is_boolean()) {
    if (!got.is_number() || got.is_boolean() || std::fabs(want.get<double>() - got.get<double>()) > 0.01)
      errors.push_back(path + ": expected " + want.dump() + ", got " + got.dump());
  } else if (want != got) {
    errors.push_back(path + ": expected " + want.dump() + ", got " + got.dump());
  }
}

}  // namespace

::testing::AssertionResult jsonMatches(const std::string& expected, const Json& actual) {
  std::vector<std::string> errors;
  // Expected text that is not valid JSON throws from parse and does not come back as a failed
  // match.
  match(Json::parse(expected), actual, "", errors);
  if (errors.empty()) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure();
  for (const auto& e : errors) failure << e << "\n";
  return failure;
}

void ShellTest::SetUp() {
  std::string pattern = (std::filesystem::temp_directory_path() / "gumdrop-shells-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so it needs a writable string, which afterwards
  // holds the real folder name.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
}

void ShellTest::TearDown() {
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

ScriptRun ShellTest::run(const std::string& script, std::vector<std::string> args, TestGameOptions options) {
  // The entries handed to the shell point back to this object, so it has to live until
  // headlessMain returns.
  TestGame game(options);
  std::vector<std::string> all = {"--data", (dir_ / "data").string(), "--assets", dir_.string()};
  all.insert(all.end(), args.begin(), args.end());
  std::istringstream in(script);
  std::ostringstream out, err;
  ScriptRun result;
  result.status = headless::headlessMain(all, game.startEntry(), in, out, err, game.stopEntry());
  result.out = out.str();
  result.err = err.str();
  std::istringstream lines(result.out);
  for (std::string line; std::getline(lines, line);) {
    // Parsing without exceptions lets a bad line be reported as a failure while the remaining
    // lines are still read.
    Json j = Json::parse(line, nullptr, false);
    if (j.is_discarded()) ADD_FAILURE() << "not a JSON line on stdout: " << line;
    result.answers.push_back(j);
  }
  return result;
}

void ShellTest::expectAnswers(const ScriptRun& run, const std::vector<std::string>& expected) {
  EXPECT_EQ(run.status, 0) << run.err;
  // The sizes must agree before the loop indexes the answers; this stops only this helper, and the
  // calling test carries on.
  ASSERT_EQ(run.answers.size(), expected.size()) << run.out << run.err;
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_TRUE(jsonMatches(expected[i], run.answers[i])) << "answer " << i;
}

}  // namespace gumdrop::testing
