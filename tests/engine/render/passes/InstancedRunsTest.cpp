#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/memory/LinearArena.h"
#include "engine/render/device/RenderMode.h"
#include "engine/render/passes/InstancedRenderDrawable.h"
#include "engine/render/passes/PassDrawableLists.h"
#include "engine/render/passes/RenderPassTable.h"
#include "tests/support/TestRenderDevice.h"

namespace zyn {
namespace {

constexpr uint32_t kRunArenaBytes = 0x10000;
constexpr uint32_t kModelSet = 4;  // a function set whose runs the other sets share

// An instanced drawable whose key says what it may share a draw with; it logs its draws
// with the instance count in force.
class KeyedDrawable : public InstancedRenderDrawable {
 public:
  KeyedDrawable(std::vector<std::string>* log, const uint32_t* count, char name, int key)
      : log_(log), count_(count), name_(name), key_(key) {}
  void Draw(uint32_t, IRenderDrawable*) override { log_->push_back(std::string(1, name_) + std::to_string(*count_)); }
  int Key() const { return key_; }

 private:
  std::vector<std::string>* log_;
  const uint32_t* count_;
  char name_;
  int key_;
};

// Of another class: never in a run with a KeyedDrawable.
class OtherKeyedDrawable final : public KeyedDrawable {
 public:
  using KeyedDrawable::KeyedDrawable;
};

// Any drawable of another type, drawn alone.
class PlainDrawable final : public IRenderDrawable {
 public:
  PlainDrawable(std::vector<std::string>* log, const uint32_t* count, char name)
      : log_(log), count_(count), name_(name) {}
  void Draw(uint32_t, IRenderDrawable*) override { log_->push_back(std::string(1, name_) + std::to_string(*count_)); }

 private:
  std::vector<std::string>* log_;
  const uint32_t* count_;
  char name_;
};

// A back end that instances drawables of equal keys, up to four in a run.
class KeyInstancing final : public RenderInstancing {
 public:
  static constexpr uint32_t kMaxRun = 4;
  bool CanInstanceTogether(uint32_t functionSet, const InstancedRenderDrawable& last,
                           const InstancedRenderDrawable& next) const override {
    const uint32_t index = functionSet == kOwnRunsFunctionSet ? last.runIndexOwnSet : last.runIndex;
    return static_cast<const KeyedDrawable&>(last).Key() == static_cast<const KeyedDrawable&>(next).Key() &&
           (index == 0 ? 1 : index) < kMaxRun;
  }
  void SetInstanceCount(uint32_t n) override { count = n; }
  uint32_t count = 0;
};

class InstancedRunsTest : public testing::Test {
 protected:
  InstancedRunsTest() : arena_(kRunArenaBytes, 0, 0, nullptr, "runs", 0) {
    table_.Init();
    table_.RegisterDrawableType();  // 0
    table_.RegisterDrawableType();  // 1: the instanced type
    table_.SetInstancing(instancing_);
  }
  int32_t Pass(uint32_t functionSet, uint32_t order = 0x1000) {
    return table_.RegisterPass(0, order, RenderPassTable::kUnsorted, functionSet, 0);
  }
  // The drawables named by `spec`, in order: a letter per drawable; lower case keyed 1,
  // upper case keyed 2, '*' another class keyed 1, '.' a drawable of another type.
  std::vector<IRenderDrawable*> Make(const std::string& spec) {
    std::vector<IRenderDrawable*> made;
    for (char c : spec) {
      const char name = static_cast<char>('a' + made.size());
      if (c == '.') {
        made.push_back(&plain_.emplace_back(&log_, &instancing_.count, name));
      } else if (c == '*') {
        made.push_back(&others_.emplace_back(&log_, &instancing_.count, name, 1));
      } else {
        made.push_back(&keyed_.emplace_back(&log_, &instancing_.count, name, c >= 'a' ? 1 : 2));
      }
    }
    return made;
  }
  PassDrawableLists* ListsOf(uint32_t mask, const std::vector<IRenderDrawable*>& drawables) {
    PassDrawableLists* lists = table_.CreateLists(0, mask, &arena_);
    for (IRenderDrawable* d : drawables) lists->Add(d, mask);
    return lists;
  }
  static std::string Indices(const std::vector<IRenderDrawable*>& drawables, bool ownSet) {
    std::string out;
    for (IRenderDrawable* d : drawables) {
      if (d->type != kInstancedDrawableType) {
        out += '-';
        continue;
      }
      auto* member = static_cast<InstancedRenderDrawable*>(d);
      out += std::to_string(ownSet ? member->runIndexOwnSet : member->runIndex);
    }
    return out;
  }

  LinearArena arena_;
  RenderPassTable table_;
  KeyInstancing instancing_;
  std::vector<std::string> log_;
  std::deque<KeyedDrawable> keyed_;
  std::deque<OtherKeyedDrawable> others_;
  std::deque<PlainDrawable> plain_;
};

TEST_F(InstancedRunsTest, NeighboursOfOneClassTheBackEndAcceptsFormRunsDrawnByTheirFirstMember) {
  struct Case {
    const char* spec;
    const char* indices;  // each drawable's place in its run, '-' for another type
    std::vector<std::string> draws;  // name and the instance count in force at its draw
  };
  const Case cases[] = {
      {"a", "0", {"a1"}},                                     // a run of one is no run
      {"aaa", "123", {"a3", "b3", "c3"}},                     // the first sets the run's length
      {"aAaA", "0000", {"a1", "b1", "c1", "d1"}},             // interleaved keys never meet
      {"aa.aa", "12-12", {"a2", "b2", "c1", "d2", "e2"}},     // another type ends a run, counts 1
      {"a*", "00", {"a1", "b1"}},                             // another class ends it too
      {"aaaaaa", "123412", {"a4", "b4", "c4", "d4", "e2", "f2"}},  // the back end's limit
      {"AAaa", "1212", {"a2", "b2", "c2", "d2"}},
  };
  test::ScopedRenderMode mode(kRenderModeD3D11);  // the mode that draws instanced
  const int32_t pass = Pass(kModelSet);
  ASSERT_GE(pass, 0);
  for (const Case& c : cases) {
    log_.clear();
    const std::vector<IRenderDrawable*> drawables = Make(c.spec);
    PassBucket& bucket = ListsOf(1u << pass, drawables)->BucketOf(pass);
    bucket.LinkRuns(kModelSet, instancing_);
    EXPECT_EQ(Indices(drawables, false), c.indices) << c.spec;
    EXPECT_EQ(Indices(drawables, true).find_first_not_of("0-"), std::string::npos) << c.spec;  // set 2's own
    for (size_t i = 0; i + 1 < drawables.size(); ++i) {
      if (drawables[i]->type != kInstancedDrawableType) continue;
      auto* member = static_cast<InstancedRenderDrawable*>(drawables[i]);
      const bool linked = c.indices[i + 1] > '1';
      EXPECT_EQ(member->runNext, linked ? drawables[i + 1] : nullptr) << c.spec << " " << i;
    }
    instancing_.count = 0;
    table_.DrawPassBucket(bucket, pass);
    EXPECT_EQ(log_, c.draws) << c.spec;
  }
}

TEST_F(InstancedRunsTest, TheOtherSetsShareOneSetOfRunsWhileFunctionSetTwoLinksItsOwnAsItDraws) {
  test::ScopedRenderMode mode(kRenderModeD3D11);
  const int32_t unlinked = Pass(kUnlinkedFunctionSet, 0x1000);
  const int32_t first = Pass(10, 0x1800);
  const int32_t second = Pass(kModelSet, 0x2000);
  const int32_t own = Pass(kOwnRunsFunctionSet, 0x3000);
  const std::vector<IRenderDrawable*> all = Make("aaaa");
  const uint32_t mask = 1u << unlinked | 1u << first | 1u << second | 1u << own;
  PassDrawableLists* lists = table_.CreateLists(0, mask, &arena_);
  lists->Add(all[0], mask);
  lists->Add(all[1], mask);
  lists->Add(all[2], mask & ~(1u << first));  // c and d reach the first linking pass apart
  lists->Add(all[3], mask);

  lists->BucketOf(unlinked).LinkRuns(kUnlinkedFunctionSet, instancing_);
  EXPECT_EQ(Indices(all, false), "0000");  // set 1 links nothing
  lists->BucketOf(first).LinkRuns(10, instancing_);
  EXPECT_EQ(Indices(all, false), "1203");  // a b d
  lists->BucketOf(second).LinkRuns(kModelSet, instancing_);
  EXPECT_EQ(Indices(all, false), "1203");  // c stays alone between members of a run
  EXPECT_EQ(static_cast<InstancedRenderDrawable*>(all[1])->runNext, all[3]);
  EXPECT_EQ(Indices(all, true), "0000");

  // Function set 2 links afresh when its pass draws, apart from the other sets' runs.
  log_.clear();
  table_.DrawPassBucket(lists->BucketOf(own), own);
  EXPECT_EQ(Indices(all, true), "1234");
  EXPECT_EQ(Indices(all, false), "1203");
  EXPECT_EQ(log_, (std::vector<std::string>{"a4", "b4", "c4", "d4"}));
  log_.clear();
  table_.DrawPassBucket(lists->BucketOf(second), second);
  EXPECT_EQ(log_, (std::vector<std::string>{"a3", "b3", "c1", "d1"}));
}

TEST_F(InstancedRunsTest, SortingAheadLinksRunsOnlyInTheInstancingModeAndNeverForFunctionSetTwo) {
  const int32_t pass = Pass(kModelSet);
  const int32_t own = Pass(kOwnRunsFunctionSet, 0x2000);
  struct Case {
    uint32_t mode;
    const char* indices;
    std::vector<std::string> draws;
  };
  const Case cases[] = {
      {kRenderModeD3D11, "12", {"a2", "b2", "a2", "b2"}},
      {kRenderModeD3D9, "00", {"a0", "b0", "a0", "b0"}},  // drawn plainly: no count is set
  };
  for (const Case& c : cases) {
    test::ScopedRenderMode mode(c.mode);
    log_.clear();
    instancing_.count = 0;
    const std::vector<IRenderDrawable*> drawables = Make("aa");
    PassDrawableLists* lists = ListsOf(1u << pass | 1u << own, drawables);
    std::atomic<uint32_t> done{0};
    table_.SortPasses(0, lists, lists->mask, false, &done);
    EXPECT_EQ(Indices(drawables, false), c.indices) << c.mode;
    EXPECT_EQ(Indices(drawables, true), "00") << c.mode;
    table_.ExecutePasses(0, lists, nullptr, nullptr, lists->mask, false, true, &done);
    EXPECT_EQ(log_, c.draws) << c.mode;
  }
}

}  // namespace
}  // namespace zyn
