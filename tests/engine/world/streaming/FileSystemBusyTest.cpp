// The game's file-system checks: a pump that reports busy before or after its update, and a
// busy query that asks twice before answering no.

#include <gtest/gtest.h>

#include "engine/file/FileSystemLayer.h"
#include "engine/world/streaming/UnitLoadWait.h"
#include "tests/engine/resource/MemoryFileSystem.h"

namespace zyn {
namespace {

// Answers its busy queries from a script of answers (then no) and counts its updates.
class ScriptedBusy final : public FileSystemLayer {
 public:
  explicit ScriptedBusy(FileSystem* lower) : FileSystemLayer(lower) {}
  bool IsBusy() override {
    ++asked;
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  void Update() override { ++updates; }
  std::vector<bool> answers;
  int asked = 0, updates = 0;
};

TEST(FileSystemBusyTest, ThePumpUpdatesOnceAndTheQueryAsksAgainBeforeSayingNo) {
  EXPECT_FALSE(IsFileSystemBusy()) << "no file system";
  test::MemoryFileSystem memory;
  ScriptedBusy files(&memory);
  test::ScopedTopFileSystem top{&files};
  struct Case {
    std::vector<bool> answers;
    bool pumped;
  };
  for (const Case& c : {Case{{true, false}, true}, Case{{false, true}, true}, Case{{false, false}, false}}) {
    files.answers = c.answers;
    files.updates = 0;
    EXPECT_EQ(PumpFileSystemIsBusy(), c.pumped);
    EXPECT_EQ(files.updates, 1);
  }
  files.answers = {false, true};
  files.asked = 0;
  EXPECT_TRUE(IsFileSystemBusy()) << "the second answer counts";
  files.answers = {true};
  files.asked = 0;
  EXPECT_TRUE(IsFileSystemBusy());
  EXPECT_EQ(files.asked, 1) << "a first yes is enough";
  EXPECT_FALSE(IsFileSystemBusy());
}

}  // namespace
}  // namespace zyn
