// Runs scripts through the headless shell in-process, hosting the test game, and matches its
// JSON answers against expected ones given as JSON text.
//
// Matching: an object matches when every expected key matches (others are ignored); a list
// must have the same length and match item by item; numbers match within 0.01; the string
// "$any" matches any value of a key that is present; {"$absent": true} requires the key to be
// missing.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "test_game.h"

namespace gumdrop::testing {

using Json = nlohmann::ordered_json;

::testing::AssertionResult jsonMatches(const std::string& expected, const Json& actual);

struct ScriptRun {
  int status = -1;
  std::vector<Json> answers;
  std::string out, err;
};

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs with `--data` (a fresh folder per test) and `--assets` set, plus `args`.
  ScriptRun run(const std::string& script, std::vector<std::string> args = {}, TestGameOptions game = {});
  // Checks the run succeeded and its answers match `expected`, one JSON text per answer.
  void expectAnswers(const ScriptRun& run, const std::vector<std::string>& expected);

  std::filesystem::path dir_;
};

}  // namespace gumdrop::testing
