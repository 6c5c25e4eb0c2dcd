// The collector's table under a long random mix of births, drops, releases, steps of any
// budget and full collections: the free list stays sorted in maximal runs, the live count
// matches the slots in use, and no held object is ever freed.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/script/gc/GCObject.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/gc/IncrementalCollector.h"
#include "engine/script/execution/ScriptRunNesting.h"

namespace zyn {
namespace {

int g_stressAlive = 0;

class Cell final : public GCObject {
 public:
  Cell() {
    SetTraceFlags(true, true);
    ++g_stressAlive;
  }
  ~Cell() override { --g_stressAlive; }
  void Mark() override { GCMark(next); }
  Cell* next = nullptr;
};

// A small fixed generator: the run is the same on every build.
class Lcg {
 public:
  uint32_t Next(uint32_t bound) {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(state_ >> 33) % bound;
  }

 private:
  uint64_t state_ = 0x5EED;
};

// Checks the free list and the live count against the table; answers the failure or "".
std::string CheckTable(const IncrementalCollector& gc) {
  using namespace gcslot;
  const uint32_t size = gc.TableSize();
  uint32_t inUse = 0;
  uint32_t free = 0;
  for (uint32_t i = 1; i < size; ++i) ((gc.SlotWord(i) & kInUse) != 0 ? inUse : free) += 1;
  if (inUse != static_cast<uint32_t>(gc.GetLiveCount())) return "live count differs from the slots in use";

  uint32_t listed = 0;
  uint32_t previousEnd = 0;
  for (uint32_t run = gc.FreeListHead(); run != 0;) {
    if (run <= previousEnd && previousEnd != 0) return "runs out of order or adjacent at " + std::to_string(run);
    const uint32_t end = gc.SlotRunEnd(run);
    if (end <= run || end > size) return "bad run end at " + std::to_string(run);
    for (uint32_t i = run; i < end; ++i) {
      if ((gc.SlotWord(i) & kInUse) != 0) return "slot in use inside a free run at " + std::to_string(i);
      if (i + 1 < end && (gc.SlotWord(i) >> 1) != i + 1) return "broken link inside a run at " + std::to_string(i);
    }
    if (end < size && (gc.SlotWord(end) & kInUse) == 0) return "run not maximal at " + std::to_string(end);
    listed += end - run;
    previousEnd = end;
    run = gc.SlotWord(end - 1) >> 1;
  }
  if (listed != free) return "free slots missing from the list";
  return "";
}

TEST(GarbageCollectorStressTest, TheTableStaysConsistentUnderARandomMix) {
  IncrementalCollector& gc = RealGarbageCollector();
  gc.FullCollect();
  const int32_t baseline = gc.GetLiveCount();
  const int aliveBefore = g_stressAlive;
  Lcg random;
  std::vector<std::unique_ptr<GCObjectRef>> held;

  for (int op = 0; op < 40000; ++op) {
    switch (random.Next(10)) {
      case 0:
      case 1:
      case 2: {  // a birth, held or garbage, sometimes linked to a held one
        auto* cell = new Cell;
        if (!held.empty() && random.Next(2) == 0) {
          TracedStore(static_cast<Cell*>(held[random.Next(static_cast<uint32_t>(held.size()))]->Get())->next, cell);
        } else if (random.Next(2) == 0) {
          held.push_back(std::make_unique<GCObjectRef>(cell));
        }
        break;
      }
      case 3:  // a drop
        if (!held.empty()) held.erase(held.begin() + random.Next(static_cast<uint32_t>(held.size())));
        break;
      case 4: {  // a release, at once or deferred
        if (held.empty()) break;
        const uint32_t pick = random.Next(static_cast<uint32_t>(held.size()));
        GCObject* object = held[pick]->Get();
        held.erase(held.begin() + pick);
        for (auto& other : held) {  // nothing may point at it any more
          auto* cell = static_cast<Cell*>(other->Get());
          if (cell->next == object) cell->next = nullptr;
        }
        if (random.Next(2) == 0) {
          ScopedScriptRun run;
          ReleaseObject(object);
        } else {
          ReleaseObject(object);
        }
        break;
      }
      case 5:
        FlushDeferredReleases();
        break;
      case 6:
        if (random.Next(50) == 0) gc.FullCollect();
        break;
      default:
        gc.StartCollection();
        gc.Step(static_cast<int32_t>(1 + random.Next(300)));
        break;
    }
    if (op % 97 == 0) {
      const std::string failure = CheckTable(gc);
      ASSERT_EQ(failure, "") << "after operation " << op;
    }
  }
  for (auto& ref : held) ASSERT_NE(ref->Get(), nullptr);
  held.clear();
  FlushDeferredReleases();
  gc.FullCollect();
  gc.FullCollect();
  EXPECT_EQ(CheckTable(gc), "");
  EXPECT_EQ(gc.GetLiveCount(), baseline);
  EXPECT_EQ(g_stressAlive, aliveBefore);
}

}  // namespace
}  // namespace zyn
