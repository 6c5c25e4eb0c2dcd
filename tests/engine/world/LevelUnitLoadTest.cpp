/*
 * Runs LoadLevelUnit against scripted file arrivals and a counter in place of real sleeping. The
 * load leaves its request in files_ and pumps wait_, which after some busy passes hands the
 * matching entry of arrivals_ to the request's completion. Requests and arrivals pair up by index,
 * so a test fills arrivals_ before it loads. Stream units, streaming state and the current unit id
 * outlive a test, so the fixture resets them before and after each one.
 */
#include "engine/world/LevelUnitLoad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/instance/StreamUnit.h"
#include "engine/instance/StreamingFocus.h"
#include "engine/world/UnitActivationManager.h"
#include "engine/world/UnitLoadRequest.h"
#include "engine/world/UnitLoadWait.h"
#include "tests/engine/world/UnitLoadFakes.h"
#include "tests/support/PlacedLayout.h"
#include "tests/support/QuietGameNotifier.h"

namespace zyn {
namespace {

// A file system whose pump delivers the oldest waiting request after a set number of busy
// passes, and a clock that only counts the sleeps.
class ScriptedFileWait : public UnitLoadWait {
 public:
  // Both arguments are kept by reference, so a test can set the arrivals later, but they must
  // outlive this object.
  ScriptedFileWait(::test::RecordingFileRequests& files, std::vector<const ::test::PlacedLayout*>& arrivals)
      : files_(files), arrivals_(arrivals) {}
  bool PumpFileSystemIsBusy() override {
    if (delivered_ == files_.requests.size()) return false;  // nothing is being read
    // With passesPerFile at 3, passes 1 and 2 answer busy and pass 3 delivers, so a caller that
    // sleeps after each busy answer sleeps twice.
    if (++passes_ < passesPerFile) return true;
    passes_ = 0;
    const ::test::RecordingFileRequests::Request& request = files_.requests[delivered_];
    const ::test::PlacedLayout* placed = delivered_ < arrivals_.size() ? arrivals_[delivered_] : nullptr;
    ++delivered_;
    if (placed == nullptr) return false;  // the file was missing: the read ends with nothing
    request.slot->unitDataSize = static_cast<uint32_t>(placed->size());
    request.completion(placed->As<UnitData>(0), request.requester, request.slot);
    // The count is read again after the completion, so a request queued by that call keeps the
    // pump busy.
    return delivered_ != files_.requests.size();
  }
  void Sleep(uint32_t milliseconds) override { slept += milliseconds; }

  uint32_t passesPerFile = 3;
  uint32_t slept = 0;

 private:
  ::test::RecordingFileRequests& files_;
  std::vector<const ::test::PlacedLayout*>& arrivals_;
  size_t delivered_ = 0;
  uint32_t passes_ = 0;
};

class LevelUnitLoadTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearLevel(); }
  void TearDown() override { ClearLevel(); }
  static void ClearLevel() {
    ResetStreamUnits();
    ResetUnitStreamingState();
    ClearLastLevelUnitName();
    GetUnitActivationManager().Reset();
    GetStreamingFocusPoints() = StreamingFocusList{};
    SetCurrentStreamUnitId(-1);
  }

  ::test::RecordingFileRequests files_;
  std::vector<const ::test::PlacedLayout*> arrivals_;
  // Declared after files_ and arrivals_, to which it holds references. TearDown runs before any
  // member is destroyed, so the last reset still finds the fakes installed.
  ScriptedFileWait wait_{files_, arrivals_};
  ::test::SignalAndStateHooks hooks_;
  ::test::QuietGameNotifier notifier_;
  ScopedService<UnitFileRequests> useFiles_{UnitFileRequestsSlot(), files_};
  ScopedService<UnitLoadWait> useWait_{UnitLoadWaitSlot(), wait_};
  ScopedService<UnitRelocationHooks> useHooks_{UnitRelocationHooksSlot(), hooks_};
  ScopedService<IGameNotifier> useNotifier_{GameNotifierSlot(), notifier_};
};

TEST_F(LevelUnitLoadTest, TheLoadWaitsForTheFileMakesTheUnitCurrentAndKeepsOnlyItsNeighbours) {
  packer::UnitSource harbourSource = ::test::LinkedUnit(10, "camp_b", 11);
  harbourSource.links[0].linkSettingsIndex = 0;
  harbourSource.links.push_back({"CAMP_B", 11, 3, 4, 0});  // the same neighbour twice: one request
  harbourSource.linkSettings = {{11, 1}};
  const packer::ByteLayout harbourLayout = packer::LayOutUnitData(harbourSource);
  ::test::PlacedLayout harbourData(harbourLayout);
  arrivals_ = {&harbourData};
  // Unit 30 is still loading and is not among the links of harbour, so the load has to free its
  // slot.
  StreamUnit& stale = GetStreamUnits()[7];
  std::strcpy(stale.name, "ruins");
  stale.unitId = 30;
  stale.state = StreamUnit::kLoading;

  StreamUnit* level = LoadLevelUnit("harbour");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->state, StreamUnit::kAwaitingBirthPass | StreamUnit::kLoaded);
  EXPECT_EQ(wait_.slept, 2 * kUnitLoadWaitMs) << "two busy passes before the file arrived";
  EXPECT_EQ(GetCurrentStreamUnitId(), 10);
  EXPECT_STREQ(GetUnitStreamingState().currentUnitName, "harbour");
  EXPECT_NE(level->flags & StreamUnit::kFlagLevelUnit, 0u);
  EXPECT_EQ(stale.GetState(), StreamUnit::kFree) << "a unit the level does not link to is unloaded";
  ASSERT_EQ(files_.requests.size(), 2u) << "the neighbour is requested once";
  EXPECT_STREQ(files_.requests[1].slot->name, "camp_b");
  EXPECT_EQ(files_.requests[1].requester, level);

  // The name matches without regard to case, and the unchanged request count shows that nothing is
  // read again.
  EXPECT_EQ(LoadLevelUnit("HARBOUR"), level) << "the last level unit, still in its slot";
  EXPECT_EQ(files_.requests.size(), 2u);
}

TEST_F(LevelUnitLoadTest, AFileThatNeverArrivesFreesTheSlotAndReturnsNull) {
  // A null arrival ends the read without calling the completion. The load must take a pump that is
  // no longer busy, with the unit still not loaded, as failure instead of waiting on.
  arrivals_ = {nullptr};
  EXPECT_EQ(LoadLevelUnit("nowhere"), nullptr);
  for (int i = 0; i < kStreamUnitSlots; ++i) EXPECT_EQ(GetStreamUnits()[i].GetState(), StreamUnit::kFree) << i;
  EXPECT_EQ(LoadLevelUnit(""), nullptr);
}

}  // namespace
}  // namespace zyn
