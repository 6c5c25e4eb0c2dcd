// The registry of updatable objects: updates in list order, removal by negative id only,
// the first of equal ids first, null entries skipped, the list emptied back to nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/UpdatableRegistry.h"

namespace {

// Shared by every Recorder, because a recorder logs its own deletion and so can't keep the log
// itself.
std::vector<std::string> g_log;

// Stands in for a registered object and logs each call the registry makes on it. The registry
// deletes what it holds, so recorders are made with new and never deleted here. Only the name's
// pointer is kept, so pass string literals.
class Recorder : public zyn::UpdatableObject {
 public:
  Recorder(int32_t id, const char* name) : UpdatableObject(id), name_(name) {}
  ~Recorder() override { g_log.push_back(std::string("delete ") + name_); }
  void Update() override { g_log.push_back(std::string("update ") + name_); }
  void Shutdown() override { g_log.push_back(std::string("shutdown ") + name_); }

 private:
  const char* name_;
};

class UpdatableRegistryTest : public ::testing::Test {
 protected:
  // Needed as well as the clearing in TearDown: the registry member is destroyed after TearDown,
  // and entries still held then write to the log once more.
  void SetUp() override { g_log.clear(); }
  void TearDown() override { g_log.clear(); }
  // Clears the log first, so the copy it returns holds the calls of this one pass and no earlier
  // deletions.
  std::vector<std::string> Updated() {
    g_log.clear();
    registry.UpdateAll();
    return g_log;
  }
  zyn::UpdatableRegistry registry;
};

TEST_F(UpdatableRegistryTest, UpdatesInOrderAndSkipsNullEntries) {
  registry.Append(new Recorder(-1, "a"));
  registry.Append(nullptr);
  registry.Append(new Recorder(5, "b"));
  EXPECT_EQ(Updated(), (std::vector<std::string>{"update a", "update b"}));
  // The null entry is skipped by updates but still counted: two recorders and one null make 3.
  EXPECT_EQ(registry.GetCount(), 3u);
}

TEST_F(UpdatableRegistryTest, RemovesOnlyByNegativeIdAndTheFirstMatchFirst) {
  // A null at the head makes each removal search step over it before it reaches a match.
  registry.Append(nullptr);
  registry.Append(new Recorder(7, "positive"));
  registry.Append(new Recorder(0, "zero"));
  registry.Append(new Recorder(-3, "first"));
  registry.Append(new Recorder(-3, "second"));
  g_log.clear();
  registry.Remove(7);
  registry.Remove(0);
  EXPECT_TRUE(g_log.empty());
  EXPECT_EQ(registry.GetCount(), 5u);

  // One call takes one entry: "first" goes, and "second" with the same id stays until the next
  // call. Shutdown comes before deletion.
  registry.Remove(-3);
  EXPECT_EQ(g_log, (std::vector<std::string>{"shutdown first", "delete first"}));
  EXPECT_EQ(Updated(), (std::vector<std::string>{"update positive", "update zero", "update second"}));
  g_log.clear();
  registry.Remove(-3);
  EXPECT_EQ(g_log, (std::vector<std::string>{"shutdown second", "delete second"}));
  g_log.clear();
  registry.Remove(-9);
  EXPECT_TRUE(g_log.empty());
}

TEST_F(UpdatableRegistryTest, RemovingTheLastEntryLeavesNothingToUpdate) {
  registry.Append(new Recorder(-2, "only"));
  registry.Remove(-2);
  EXPECT_EQ(registry.GetCount(), 0u);
  EXPECT_TRUE(Updated().empty());
  registry.Append(new Recorder(-2, "again"));  // the list starts afresh
  EXPECT_EQ(Updated(), (std::vector<std::string>{"update again"}));
}

TEST_F(UpdatableRegistryTest, GlobalIsMadeOnceAndTheRegistryShutsDownWhatItHolds) {
  zyn::UpdatableRegistry::Create();
  zyn::UpdatableRegistry* global = zyn::UpdatableRegistry::Get();
  ASSERT_NE(global, nullptr);
  zyn::UpdatableRegistry::Create();
  // The same pointer shows that the second Create kept the existing registry and did not replace
  // it.
  EXPECT_EQ(zyn::UpdatableRegistry::Get(), global);

  {
    zyn::UpdatableRegistry local;
    local.Append(new Recorder(4, "held"));
    g_log.clear();
  }
  EXPECT_EQ(g_log, (std::vector<std::string>{"shutdown held", "delete held"}));
}

}  // namespace
