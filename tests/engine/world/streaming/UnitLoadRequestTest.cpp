/*
 * Checks the life of a unit load from RequestStreamUnitLoad to the arrival of its data, with fakes
 * in place of the file loader, the relocation hooks and the notifier. A request claims a slot and
 * queues an entry in files_; the unit's data comes in when a test calls Arrive with the index of
 * that entry, which runs the stored completion on a PlacedLayout. The tests then read the slot
 * table, the streaming state and the focus list, which are global, and the log kept by hooks_.
 * Arrive has to follow its request, and a refused or repeated request queues no entry.
 */
#include "engine/world/streaming/UnitLoadRequest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/streaming/StreamingFocus.h"
#include "engine/instance/units/UnitData.h"
#include "engine/world/LinkVariants.h"
#include "engine/world/units/UnitActivationManager.h"
#include "engine/world/units/UnitBecameCurrent.h"
#include "engine/world/units/UnitRelocationHooks.h"
#include "engine/world/streaming/UnitStreamingHooks.h"
#include "tests/support/PlacedLayout.h"
#include "tests/support/QuietGameNotifier.h"
#include "tests/engine/world/streaming/UnitLoadFakes.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace zyn {
namespace {

class UnitLoadRequestTest : public ::testing::Test {
 protected:
  // Slots, streaming state and focus outlive a test, so they are cleared on both sides of it.
  // TearDown runs before the fixture's members are destroyed, so the fakes are still installed
  // during the second clearing.
  void SetUp() override { ::test::ClearStreamingWorld(); }
  void TearDown() override { ::test::ClearStreamingWorld(); }

  // The index counts queued requests from 0 in the order they were made. It is looked up with
  // at(), so an arrival without a matching request throws.
  void Arrive(size_t index, const ::test::PlacedLayout& placed) { ::test::DeliverUnitFile(files_, index, placed); }

  ::test::RecordingFileRequests files_;
  ::test::SignalAndStateHooks hooks_;
  ::test::QuietGameNotifier notifier_;
  // The scoped services refer to the fakes above, so they stay declared after them: members are
  // destroyed in reverse order, and each service then ends before its fake does.
  ScopedService<UnitFileRequests> useFiles_{UnitFileRequestsSlot(), files_};
  ScopedService<UnitRelocationHooks> useHooks_{UnitRelocationHooksSlot(), hooks_};
  ScopedService<IGameNotifier> useNotifier_{GameNotifierSlot(), notifier_};
};

// A request without link or requester is a level request, which shows in its completion,
// OnLevelUnitLoaded. The current name is set as soon as the request is made, while id 10 comes
// with the data.
TEST_F(UnitLoadRequestTest, ALevelRequestLoadsBecomesCurrentAndRelocatesWhenItsFileArrives) {
  const packer::ByteLayout layout = packer::LayOutUnitData(::test::LinkedUnit(10, "camp_b", 11));
  ::test::PlacedLayout placed(layout);
  StreamUnit* slot = RequestStreamUnitLoad("Harbour", nullptr, nullptr, true);
  ASSERT_EQ(slot, &GetStreamUnits()[0]);
  EXPECT_EQ(slot->GetState(), StreamUnit::kLoading);
  EXPECT_STREQ(GetUnitStreamingState().currentUnitName, "Harbour");
  // The other spelling finds the same slot, so names are matched without regard to case. The
  // request count of 1 below shows that no second entry was queued.
  EXPECT_EQ(RequestStreamUnitLoad("HARBOUR", nullptr, nullptr, true), slot) << "a loading unit is not asked twice";
  ASSERT_EQ(files_.requests.size(), 1u);
  EXPECT_EQ(files_.requests[0].completion, &OnLevelUnitLoaded);

  Arrive(0, placed);
  // The raw field is compared here, not GetState(), because arrival leaves kAwaitingBirthPass set
  // together with kLoaded.
  EXPECT_EQ(slot->state, StreamUnit::kAwaitingBirthPass | StreamUnit::kLoaded);
  EXPECT_EQ(slot->unitId, 10);
  EXPECT_EQ(GetStreamingFocusPoints().currentUnitId, 10);
  EXPECT_EQ(GetCurrentStreamUnitId(), 10);
  // This unit does have a link to camp_b, so the absence of a Signals entry comes from the way it
  // was loaded and not from a lack of links.
  EXPECT_EQ(hooks_.log, (std::vector<std::string>{"SavedState:Harbour"})) << "the current unit hooks no signals";
}

// Harbour has to arrive first, because the request for camp_b needs the link stored in harbour's
// loaded data. Request 0 is therefore harbour and request 1 is camp_b.
TEST_F(UnitLoadRequestTest, ANeighbourThroughALinkIsHookedToItsRequesterAndReLinkedWhenAskedAgain) {
  const packer::ByteLayout harbourLayout = packer::LayOutUnitData(::test::LinkedUnit(10, "camp_b", 11));
  const packer::ByteLayout campLayout = packer::LayOutUnitData(::test::LinkedUnit(11, "harbour", 10));
  ::test::PlacedLayout harbourData(harbourLayout);
  ::test::PlacedLayout campData(campLayout);
  StreamUnit* harbour = RequestStreamUnitLoad("harbour", nullptr, nullptr, true);
  Arrive(0, harbourData);
  UnitLink& link = harbour->unitData->header->links.Get()[0];

  // The final false asks for no saved-state replay. It is held in the global suppressSavedState
  // until the relocation has read it, so it must be cleared there or it would also silence the
  // next unit.
  StreamUnit* camp = RequestStreamUnitLoad(link.unitName, &link, harbour, false);
  ASSERT_NE(camp, nullptr);
  EXPECT_EQ(camp->unitId, 11) << "a linked unit takes its id from the link";
  EXPECT_TRUE(GetUnitStreamingState().suppressSavedState);
  Arrive(1, campData);
  EXPECT_FALSE(GetUnitStreamingState().suppressSavedState) << "cleared by the relocation";
  EXPECT_EQ(GetStreamingFocusPoints().currentUnitId, 10) << "a neighbour does not become current";

  // The 7 is a marker that the repeated request has to overwrite. No streaming pass has run since
  // the reset, so the stamp it writes is pass 0.
  camp->neededPass = 7;
  EXPECT_EQ(RequestStreamUnitLoad("CAMP_B", &link, harbour, true), camp);
  EXPECT_EQ(camp->neededPass, 0u);
  EXPECT_EQ(files_.requests.size(), 2u);
  // The repeated request passed true, yet there is no SavedState entry for camp_b: asking for a
  // loaded unit hooks its signals again but does not relocate it again.
  EXPECT_EQ(hooks_.log, (std::vector<std::string>{"SavedState:harbour", "Signals:camp_b>harbour",
                                                   "Signals:camp_b>harbour"}))
      << "no saved state replayed for the neighbour asked without it";
}

TEST_F(UnitLoadRequestTest, NoFreeSlotOrAnOverlongNameRequestsNothing) {
  for (int i = 0; i < kStreamUnitSlots; ++i) {
    const std::string name = "unit" + std::to_string(i);
    ASSERT_NE(RequestStreamUnitLoad(name.c_str(), nullptr, nullptr, true), nullptr);
  }
  EXPECT_EQ(RequestStreamUnitLoad("extra", nullptr, nullptr, true), nullptr);
  // Emptying the table first leaves the length of the name as the one reason for the next refusal.
  ResetStreamUnits();
  // Exactly kNameCapacity characters, the shortest name that leaves no room for the terminating
  // null.
  const std::string overlong(StreamUnit::kNameCapacity, 'u');
  EXPECT_EQ(RequestStreamUnitLoad(overlong.c_str(), nullptr, nullptr, true), nullptr);
  EXPECT_EQ(files_.requests.size(), static_cast<size_t>(kStreamUnitSlots));
}

// Three slots share id 4. Slot 0 is unloading and does not count as in use, slot 1 is stamped with
// pass 9, and slot 2 stays at 0 because the search ends at the first match.
TEST_F(UnitLoadRequestTest, MarkingNeededStampsTheFirstSlotInUseOfTheId) {
  StreamUnit* units = GetStreamUnits();
  units[0].unitId = 4;
  units[0].state = StreamUnit::kUnloading;
  units[1].unitId = 4;
  units[1].state = StreamUnit::kLoaded;
  units[2].unitId = 4;
  units[2].state = StreamUnit::kLoading;
  GetUnitStreamingState().streamingPass = 9;
  MarkStreamUnitNeeded(4);
  EXPECT_EQ(units[0].neededPass, 0u);
  EXPECT_EQ(units[1].neededPass, 9u);
  EXPECT_EQ(units[2].neededPass, 0u);
}

class InstalledContent final : public ContentAvailability {
 public:
  // Of the pairs used below, {7, 1} is available and {7, 0} is not.
  bool IsAvailable(uint32_t first, uint32_t second) override { return first == 7 && second == 1; }
};

// One arrival applies three independent things: the pending start, the barred objects and the
// choice of link variant. The 13 in the intros and the barred list is an object id, while the 13
// among the variants is a unit id.
TEST_F(UnitLoadRequestTest, ALevelUnitTakesThePendingStartBarsItsListedObjectsAndPicksAvailableVariants) {
  packer::UnitSource source = ::test::LinkedUnit(10, "camp_b", 11);
  source.links[0].linkSettingsIndex = 0;
  // The first variant fails on {7, 0}, and the second and third both pass on {7, 1}, so the result
  // shows that list order decides. The link changes from camp_b, 11 and peer signal 2 to camp_dlc,
  // 13 and 6.
  source.linkSettings = {{11, 0, {{12, 5, "camp_dlc_old", {7, 0}}, {13, 6, "camp_dlc", {7, 1}}, {14, 4, "camp_late", {7, 1}}}}};
  source.intros = {{13, 600, -1, {0, 0, 0}, 0, 0, {}}, {14, 601, -1, {5, 0, 0}, 0, 0, {}}};
  source.variables = packer::VariableListSource{.barredObjects = {{13, {}}}};
  ::test::PlacedLayout placed(packer::LayOutUnitData(source));
  InstalledContent content;
  ScopedService<ContentAvailability> useContent(ContentAvailabilitySlot(), content);
  // Set before the arrival, which uses it up. Intro 601 is the second in the list, hence the index
  // 1 expected below.
  SetStartIntroId(601);
  RequestStreamUnitLoad("harbour", nullptr, nullptr, true);
  Arrive(0, placed);
  const UnitData& data = *placed.As<UnitData>(0);
  EXPECT_EQ(data.settings->variables->startIntroIndex, 1u);
  EXPECT_EQ(GetUnitStreamingState().pendingStartIntroId, kNoStartIntro) << "forgotten once used";
  const UnitContents& contents = *data.contents;
  EXPECT_NE(contents.intros.Get()[0]->birthFlags & 0x40, 0) << "object 13 is not born by the unit";
  EXPECT_EQ(contents.intros.Get()[1]->birthFlags & 0x40, 0);
  const UnitLink& link = data.header->links.Get()[0];
  EXPECT_STREQ(link.unitName, "camp_dlc") << "the first available variant";
  EXPECT_EQ(link.unitId, 13);
  EXPECT_EQ(link.peerSignal, 6);
}

// Neither unit has any intros, so start 999 cannot match: the index stays 0, but the pending id is
// still forgotten and cannot leak into a later load.
TEST_F(UnitLoadRequestTest, ANeighbourKeepsItsOwnVariableListAndAStartNoIntroMatchesChangesNothing) {
  packer::UnitSource harbourSource = ::test::LinkedUnit(10, "camp_b", 11);
  packer::UnitSource campSource = ::test::LinkedUnit(11, "harbour", 10);
  campSource.variables = packer::VariableListSource{};
  harbourSource.variables = packer::VariableListSource{};
  ::test::PlacedLayout harbourData(packer::LayOutUnitData(harbourSource));
  ::test::PlacedLayout campData(packer::LayOutUnitData(campSource));
  UnitVariableRecord& campVariables = *campData.As<UnitData>(0)->settings->variables;
  // Cleared beforehand so that the final comparison shows the arrival of camp_b setting the
  // current list to the unit's own default.
  campVariables.currentList = nullptr;
  SetStartIntroId(999);
  StreamUnit* harbour = RequestStreamUnitLoad("harbour", nullptr, nullptr, true);
  Arrive(0, harbourData);
  EXPECT_EQ(harbourData.As<UnitData>(0)->settings->variables->startIntroIndex, 0u);
  EXPECT_EQ(GetUnitStreamingState().pendingStartIntroId, kNoStartIntro);
  UnitLink& link = harbour->unitData->header->links.Get()[0];
  RequestStreamUnitLoad(link.unitName, &link, harbour, true);
  Arrive(1, campData);
  EXPECT_EQ(campVariables.currentList.Get(), campVariables.defaultList.Get());
}

class ArrivalNotices final : public UnitStreamingHooks {
 public:
  const void* FindFocusCell(StreamUnit&, const Vector3&) override { return nullptr; }
  bool IsCinematicActive() override { return false; }
  bool IsPlayerUnit(const StreamUnit&) override { return false; }
  void OnEffectsUnitsChanged() override {}
  // Logs the current name and not a fixed text, which shows that the level unit was already
  // current by name when the input was reset.
  void ResetRawInput() override { log.push_back(std::string("RawInput:") + GetUnitStreamingState().currentUnitName); }
  void OnScriptUnitStarted(StreamUnit& unit) override { log.push_back(std::string("Started:") + unit.name); }
  std::vector<std::string> log;
};

// RecordCurrentUnit is a free function with no fixture to write to, so the ids go into a global
// that the test clears before use.
std::vector<int32_t> g_becameCurrent;
void RecordCurrentUnit(int32_t unitId) { g_becameCurrent.push_back(unitId); }

TEST_F(UnitLoadRequestTest, ALevelUnitsArrivalResetsRawInputBeforeItsRelocationAndStartsItsScriptsAfter) {
  g_becameCurrent.clear();
  SetUnitBecameCurrentHook(&RecordCurrentUnit);
  ArrivalNotices notices;
  // The fixture installs no UnitStreamingHooks, so this is the one test here whose arrivals report
  // to them.
  ScopedService<UnitStreamingHooks> useNotices(UnitStreamingHooksSlot(), notices);
  ::test::PlacedLayout harbourData(packer::LayOutUnitData(::test::LinkedUnit(10, "camp_b", 11)));
  ::test::PlacedLayout campData(packer::LayOutUnitData(::test::LinkedUnit(11, "harbour", 10)));
  StreamUnit* harbour = RequestStreamUnitLoad("harbour", nullptr, nullptr, true);
  Arrive(0, harbourData);
  EXPECT_EQ(notices.log, (std::vector<std::string>{"RawInput:harbour", "Started:harbour"}));
  EXPECT_EQ(hooks_.log, (std::vector<std::string>{"SavedState:harbour"})) << "the relocation between them";
  UnitLink& link = harbour->unitData->header->links.Get()[0];
  StreamUnit* camp = RequestStreamUnitLoad(link.unitName, &link, harbour, true);
  Arrive(1, campData);
  EXPECT_EQ(notices.log.size(), 2u) << "a neighbour starts nothing";
  EXPECT_EQ(camp->partSettings, campData.As<UnitData>(0)->settings->partBlock);
  EXPECT_EQ(harbour->partSettings, harbourData.As<UnitData>(0)->settings->partBlock)
      << "the level unit's environment lights the views too";
  EXPECT_EQ(g_becameCurrent, (std::vector<int32_t>{10})) << "the level unit became current, the neighbour did not";
  // The hook is not a scoped service, so the test removes it by hand; otherwise later tests would
  // go on adding to the global list.
  SetUnitBecameCurrentHook(nullptr);
}

}  // namespace
}  // namespace zyn
