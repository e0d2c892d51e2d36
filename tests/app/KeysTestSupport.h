// Helpers the key, menu and help tests share: a station on a scratch home
// directory, keys fed one at a time, and a waiter that notes what the bottom
// row asked while it waited.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Keys.h"
#include "app/Station.h"
#include "files/Config.h"
#include "platform/Waiter.h"

namespace velk::testing {

// Jumps the manual clock like JumpWaiter, and keeps the bottom row each time
// the station waits (so a menu's prompt can be read after it closed).
class PromptWaiter : public Waiter {
 public:
  PromptWaiter(Station& s) : s_(s) {}
  void WaitUntil(MonoTime deadline) override {
    prompts.push_back(s_.screen.TextRow(s_.core.textRows));
    s_.manualClock.AdvanceTo(deadline);
  }
  std::vector<std::string> prompts;

 private:
  Station& s_;
};

class KeyStation : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "velk-keys-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    home_ = tmpl;
    s.dir.SetHome(home_);
    s.dir.MakeDir("README");
    // The folders the quit's saves go to, as in every station home.
    for (const char* dir : {"BAKS", "HSTS", "LOGS"}) s.dir.MakeDir(dir);
    // As after reading a configuration: nothing to offer to save at the quit.
    MarkSettingsSaved(s);
    s.manualClock.Set(1000);
    s.waiter = &waiter;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(home_, ec);
  }

  // Dispatches `key`, with `answers` waiting in the queue for the prompts it opens.
  void Press(const std::string& key, const std::vector<std::string>& answers = {}) {
    for (const std::string& a : answers) s.keys.Push(a);
    s.core.key = key;
    DispatchKey(s);
  }
  std::string Row(int row) const { return s.screen.TextRow(row); }

  Station s;
  PromptWaiter waiter{s};
  std::filesystem::path home_;
};

}  // namespace velk::testing
