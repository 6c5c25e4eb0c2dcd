/*
 * Runs whole level loads without disk or clock. Requests for unit files are recorded, and a
 * scripted wait hands prepared unit data to them in request order, so the nth arrival must be the
 * data for the nth request. LoadLevelUnit pumps that wait until its unit is in, then unloads units
 * that do not belong to the level and requests the neighbours. Later tests add a saved unit list,
 * which decides which linked units stay or are requested. Slots, streaming state, focus points and
 * the current unit are global and are cleared before and after a test.
 */
#include "engine/world/streaming/LevelUnitLoad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/streaming/StreamingFocus.h"
#include "engine/instance/units/UnitData.h"
#include "engine/world/streaming/SavedUnitList.h"
#include "engine/world/units/UnitActivationManager.h"
#include "engine/world/streaming/UnitLoadRequest.h"
#include "engine/world/streaming/UnitLoadWait.h"
#include "tests/engine/world/streaming/UnitLoadFakes.h"
#include "tests/support/PlacedLayout.h"
#include "tests/support/QuietGameNotifier.h"

namespace zyn {
namespace {

// A file system whose pump delivers the oldest waiting request after a set number of busy
// passes, and a clock that only counts the sleeps.
class ScriptedFileWait : public UnitLoadWait {
 public:
  // Both lists are held by reference, so arrivals a test sets after the fixture is built, and
  // requests made during a load, are seen at the next pump.
  ScriptedFileWait(::test::RecordingFileRequests& files, std::vector<const ::test::PlacedLayout*>& arrivals)
      : files_(files), arrivals_(arrivals) {}
  // One call is one pass. With passesPerFile at 3, the first two calls on a waiting request return
  // true and the third delivers it. The result tells whether more requests wait, so a loop on this
  // call ends after the last delivery.
  bool PumpFileSystemIsBusy() override {
    if (delivered_ == files_.requests.size()) return false;  // nothing is being read
    if (++passes_ < passesPerFile) return true;
    passes_ = 0;
    const ::test::RecordingFileRequests::Request& request = files_.requests[delivered_];
    // A request beyond the end of the arrivals counts as a file that does not exist, the same as
    // an explicit null entry.
    const ::test::PlacedLayout* placed = delivered_ < arrivals_.size() ? arrivals_[delivered_] : nullptr;
    ++delivered_;
    if (placed == nullptr) return false;  // the file was missing: the read ends with nothing
    // The size goes into the slot before the completion runs, because the completion receives just
    // the data pointer, the requester and the slot.
    request.slot->unitDataSize = static_cast<uint32_t>(placed->size());
    request.completion(placed->As<UnitData>(0), request.requester, request.slot);
    // The request count is read again after the completion, so a request made during it also keeps
    // the pump busy.
    return delivered_ != files_.requests.size();
  }
  // No real time passes; the sum lets a test work out how many busy passes the load waited
  // through.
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
  // Called on both sides of a test, so leftovers from elsewhere cannot enter and nothing set here
  // stays behind. The focus list is replaced as a whole, which also drops its current unit id.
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
  ScriptedFileWait wait_{files_, arrivals_};
  ::test::SignalAndStateHooks hooks_;
  ::test::QuietGameNotifier notifier_;
  // The scoped services come after the objects they install. Members are destroyed in reverse
  // order, so the services go before the fakes they refer to.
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
  // Unit 30 appears in none of harbour's links, which makes this slot the one the load has to
  // clear.
  StreamUnit& stale = GetStreamUnits()[7];
  std::strcpy(stale.name, "ruins");
  stale.unitId = 30;
  stale.state = StreamUnit::kLoading;

  StreamUnit* level = LoadLevelUnit("harbour");
  ASSERT_NE(level, nullptr);
  // The raw state is compared here, so the bit for the outstanding birth pass has to be present
  // next to the loaded one.
  EXPECT_EQ(level->state, StreamUnit::kAwaitingBirthPass | StreamUnit::kLoaded);
  EXPECT_EQ(wait_.slept, 2 * kUnitLoadWaitMs) << "two busy passes before the file arrived";
  EXPECT_EQ(GetCurrentStreamUnitId(), 10);
  EXPECT_STREQ(GetUnitStreamingState().currentUnitName, "harbour");
  EXPECT_NE(level->flags & StreamUnit::kFlagLevelUnit, 0u);
  EXPECT_EQ(stale.GetState(), StreamUnit::kFree) << "a unit the level does not link to is unloaded";
  // Two links lead to unit 11, spelled camp_b and CAMP_B, yet there is one request for it besides
  // harbour's own. That request is still waiting when the load returns: the sleep total covers
  // harbour's file alone.
  ASSERT_EQ(files_.requests.size(), 2u) << "the neighbour is requested once";
  EXPECT_STREQ(files_.requests[1].slot->name, "camp_b");
  EXPECT_EQ(files_.requests[1].requester, level);

  // The name matches in spite of its case, and the unchanged request count shows that nothing is
  // read again.
  EXPECT_EQ(LoadLevelUnit("HARBOUR"), level) << "the last level unit, still in its slot";
  EXPECT_EQ(files_.requests.size(), 2u);
}

TEST_F(LevelUnitLoadTest, AFileThatNeverArrivesFreesTheSlotAndReturnsNull) {
  // The third pass ends the read without calling the completion, so the slot is still not loaded
  // when the pump goes quiet. The load must then give the slot back, or it would stay occupied.
  arrivals_ = {nullptr};
  EXPECT_EQ(LoadLevelUnit("nowhere"), nullptr);
  for (int i = 0; i < kStreamUnitSlots; ++i) EXPECT_EQ(GetStreamUnits()[i].GetState(), StreamUnit::kFree) << i;
  EXPECT_EQ(LoadLevelUnit(""), nullptr);
}

TEST_F(LevelUnitLoadTest, AUnitWhoseRecordsDoNotFitItsSectionIsNotLoadedAndTheLoadedOnesStay) {
  packer::UnitSource campSource;
  campSource.unitId = 11;
  const packer::ByteLayout campLayout = packer::LayOutUnitData(campSource);
  ::test::PlacedLayout campData(campLayout);
  // The camp has no links and causes no further request, so harbour will be request 1 and its data
  // must be appended at index 1.
  arrivals_ = {&campData};
  StreamUnit* camp = LoadLevelUnit("camp_b");
  ASSERT_NE(camp, nullptr);

  const packer::ByteLayout harbourLayout = packer::LayOutUnitData(::test::LinkedUnit(10, "camp_b", 11));
  ::test::PlacedLayout harbourData(harbourLayout);
  // Written into the placed bytes after layout, so the header claims 300 links while the section
  // still holds the records of one.
  harbourData.As<UnitData>(0)->header->linkCount = 300;  // the one changed word
  arrivals_.push_back(&harbourData);
  // Requests the unit directly instead of through LoadLevelUnit, so the test has to run the pump
  // itself. The loop sees two busy passes; the third delivers the data and returns false.
  StreamUnit* slot = RequestStreamUnitLoad("harbour", nullptr, nullptr, false);
  ASSERT_NE(slot, nullptr);
  while (wait_.PumpFileSystemIsBusy()) {
  }
  EXPECT_EQ(slot->GetState(), StreamUnit::kFree) << "refused: its slot is free again";
  EXPECT_EQ(FindStreamUnit(10), nullptr);
  EXPECT_EQ(camp->GetState(), StreamUnit::kLoaded) << "the unit loaded before stays";
  EXPECT_EQ(camp->unitData, campData.As<UnitData>(0));
}

// A save that recorded a unit list for unit 10, and one player at home in unit 40.
class SavedListServices final : public LevelLoadServices {
 public:
  // The byte count is set even when the answer is null. A list exists for unit 10 alone, and an
  // empty one counts as no list.
  const uint8_t* FindSavedUnitList(int32_t unitId, uint32_t& bytes) override {
    bytes = static_cast<uint32_t>(list.size());
    return unitId == 10 && !list.empty() ? list.data() : nullptr;
  }
  uint32_t GetPlayerHomeUnits(int32_t* unitIds, uint32_t capacity) override {
    if (capacity == 0) return 0;
    unitIds[0] = 40;
    return 1;
  }
  // Appends one entry: the id in bytes 0 to 3, the loading flag in byte 4 and the name from byte
  // 5. The resize fills the entry with zeros, which ends a name shorter than its field; a longer
  // one would run past the entry.
  void Add(int32_t unitId, const char* name, bool loading) {
    if (list.empty()) list.resize(kStreamUnitListHeadSize);
    const size_t at = list.size();
    list.resize(at + kStreamUnitListEntrySize);
    std::memcpy(&list[at], &unitId, sizeof unitId);
    list[at + 4] = loading ? 1 : 0;
    std::memcpy(&list[at + 5], name, std::strlen(name));
    // The count is worked out from the total size and written again at byte 12 of the head. After
    // three calls it is (head + 3 entries - head) / entry = 3.
    const auto count = static_cast<uint32_t>((list.size() - kStreamUnitListHeadSize) / kStreamUnitListEntrySize);
    std::memcpy(&list[12], &count, sizeof count);
  }
  std::vector<uint8_t> list;
};

TEST_F(LevelUnitLoadTest, ASavedUnitListKeepsAndRequestsTheListedUnitsAndThePlayersHomes) {
  packer::UnitSource harbourSource = ::test::LinkedUnit(10, "camp_b", 11);
  harbourSource.links.push_back({"cliffs", 12, 3, 4, 0});
  harbourSource.links.push_back({"reef", 13, 5, 6, -1});
  harbourSource.linkSettings = {{12, 0}};
  ::test::PlacedLayout harbourData(packer::LayOutUnitData(harbourSource));
  arrivals_ = {&harbourData};
  SavedListServices saved;
  saved.Add(10, "harbour", false);
  saved.Add(12, "cliffs", false);
  saved.Add(13, "reef", true);
  ScopedService<LevelLoadServices> useSaved(LevelLoadServicesSlot(), saved);
  // The three occupied slots cover the three outcomes: camp_b is linked but not listed, unit 40 is
  // the home the services report, and ruins is neither.
  const char* names[] = {"camp_b", "home", "ruins"};
  const int32_t ids[] = {11, 40, 30};
  for (int i = 0; i < 3; ++i) {
    StreamUnit& unit = GetStreamUnits()[5 + i];
    std::strcpy(unit.name, names[i]);
    unit.unitId = ids[i];
    unit.state = StreamUnit::kLoading;
  }

  StreamUnit* level = LoadLevelUnit("harbour");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(GetStreamUnits()[5].GetState(), StreamUnit::kFree) << "linked but not listed";
  EXPECT_EQ(GetStreamUnits()[6].GetState(), StreamUnit::kLoading) << "a player's home";
  EXPECT_EQ(GetStreamUnits()[7].GetState(), StreamUnit::kFree);
  // Names are gathered in request order, so the comparison fixes the order as well as the set.
  // Reef is requested although its entry carries the loading flag.
  std::vector<std::string> requested;
  for (const auto& request : files_.requests) requested.push_back(request.slot->name);
  EXPECT_EQ(requested, (std::vector<std::string>{"harbour", "cliffs", "reef"}));
}

// A saved game waits for its listed units, and one the level reaches only through another
// listed unit (the lighthouse beyond the quay) comes in through that unit's link, whatever
// order the list gives them in.
TEST_F(LevelUnitLoadTest, ASavedGameLoadsEveryListedUnitNowAlsoThoseTwoLinksAway) {
  ::test::PlacedLayout harbourData(packer::LayOutUnitData(::test::LinkedUnit(10, "quay", 11)));
  packer::UnitSource quaySource = ::test::LinkedUnit(11, "harbour", 10);
  quaySource.links.push_back({"lighthouse", 12, 3, 4, -1});
  ::test::PlacedLayout quayData(packer::LayOutUnitData(quaySource));
  ::test::PlacedLayout lighthouseData(packer::LayOutUnitData(::test::LinkedUnit(12, "quay", 11)));
  // This order assumes the quay is requested before the lighthouse. Harbour links to the quay
  // alone, so the lighthouse can be reached only after the quay's data has arrived.
  arrivals_ = {&harbourData, &quayData, &lighthouseData};
  SavedListServices saved;
  // The list starts with the lighthouse, two links away, so a single pass in list order would find
  // no link to it yet.
  saved.Add(12, "lighthouse", false);
  saved.Add(10, "harbour", false);
  saved.Add(11, "quay", false);
  ScopedService<LevelLoadServices> useSaved(LevelLoadServicesSlot(), saved);

  // With true as second argument the load returns after the listed units have arrived as well; the
  // plain call in the first test left its neighbour waiting.
  ASSERT_NE(LoadLevelUnit("harbour", true), nullptr);
  std::vector<std::string> requested;
  for (const auto& request : files_.requests) requested.push_back(request.slot->name);
  EXPECT_EQ(requested, (std::vector<std::string>{"harbour", "quay", "lighthouse"}));
  for (const char* name : {"harbour", "quay", "lighthouse"}) {
    const StreamUnit* unit = FindStreamUnitByName(name);
    ASSERT_NE(unit, nullptr) << name;
    EXPECT_EQ(unit->GetState(), StreamUnit::kLoaded) << name;
  }
  EXPECT_EQ(FindLevelUnit(), FindStreamUnitByName("harbour")) << "the level unit, not the last to arrive";
}

TEST_F(LevelUnitLoadTest, AnUnloadRequestOnTheLinkSettingsSkipsTheListedUnitOnce) {
  packer::UnitSource harbourSource = ::test::LinkedUnit(10, "cliffs", 12);
  harbourSource.links[0].linkSettingsIndex = 0;
  harbourSource.linkSettings = {{12, 0}};
  ::test::PlacedLayout harbourData(packer::LayOutUnitData(harbourSource));
  arrivals_ = {&harbourData};
  SavedListServices saved;
  saved.Add(12, "cliffs", false);
  ScopedService<LevelLoadServices> useSaved(LevelLoadServicesSlot(), saved);
  // Set in the placed data, where the load reads it and also clears it. Cliffs is listed and
  // linked, and its link points at settings entry 0, so this flag is what suppresses the request.
  harbourData.As<UnitData>(0)->settings->linkSettings.Get()[0].unloadRequest = 1;
  ASSERT_NE(LoadLevelUnit("harbour"), nullptr);
  EXPECT_EQ(files_.requests.size(), 1u) << "only the level unit";
  EXPECT_EQ(harbourData.As<UnitData>(0)->settings->linkSettings.Get()[0].unloadRequest, 0) << "consumed";
}

}  // namespace
}  // namespace zyn
