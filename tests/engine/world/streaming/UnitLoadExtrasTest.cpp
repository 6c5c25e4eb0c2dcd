// The smaller load and unload requests: sub-units into a parent's frame, a neighbour by name,
// link unload requests, unloads with children or against a saved unit list, and whether
// streaming has settled.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/instance/lifecycle/BirthQueues.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/streaming/StreamingFocus.h"
#include "engine/instance/units/UnitData.h"
#include "engine/world/LeastWorldLayer.h"
#include "engine/world/streaming/SavedUnitList.h"
#include "engine/world/units/UnitActivationManager.h"
#include "engine/world/streaming/UnitLoadRequest.h"
#include "engine/world/units/UnitRelocationHooks.h"
#include "engine/world/streaming/UnitStreaming.h"
#include "engine/world/streaming/UnitStreamingPass.h"
#include "engine/world/streaming/UnitUnload.h"
#include "tests/engine/world/streaming/UnitLoadFakes.h"
#include "tests/support/PlacedLayout.h"
#include "tests/support/QuietGameNotifier.h"

namespace zyn {
namespace {

// Reports a file for each unit but the one called "missing", and drops the requests, so a load
// started through this service stays pending.
class ListedUnitFiles final : public StreamUnitFiles {
 public:
  bool UnitFileExists(const char* name) override { return std::strcmp(name, "missing") != 0; }
  void RequestUnitFile(const char*, int) override {}
};

// Takes the object requests of the birth queues and does nothing, so a test can schedule births
// without resources.
class UnrequestedObjects final : public BirthQueueObjects {
 public:
  void Request(uint32_t) override {}
  void Release(uint32_t) override {}
};

class UnitLoadExtrasTest : public ::testing::Test {
 protected:
  void SetUp() override { ::test::ClearStreamingWorld(); }
  // Runs before the members are destroyed, so the fakes are still installed while the queues and
  // the world are cleared.
  void TearDown() override {
    ClearBirthQueues();
    ::test::ClearStreamingWorld();
  }
  // Puts a unit straight into a slot in the given state, without going through a request.
  StreamUnit& Slot(int index, const char* name, int32_t unitId, uint8_t state) {
    return ::test::FillStreamSlot(index, name, unitId, state);
  }

  ::test::RecordingFileRequests files_;
  ::test::SignalAndStateHooks hooks_;
  ::test::QuietGameNotifier notifier_;
  ListedUnitFiles unitFiles_;
  // The services follow the fakes they refer to, so they are destroyed first and no slot is left
  // with a dead fake.
  ScopedService<UnitFileRequests> useFiles_{UnitFileRequestsSlot(), files_};
  ScopedService<UnitRelocationHooks> useHooks_{UnitRelocationHooksSlot(), hooks_};
  ScopedService<IGameNotifier> useNotifier_{GameNotifierSlot(), notifier_};
  ScopedService<StreamUnitFiles> useUnitFiles_{StreamUnitFilesSlot(), unitFiles_};
  UnrequestedObjects objects_;
  ScopedService<BirthQueueObjects> useObjects_{BirthQueueObjectsSlot(), objects_};
};

TEST_F(UnitLoadExtrasTest, ASubUnitLoadsIntoItsParentsFrameOnceAndNotWithoutAFile) {
  StreamUnit& parent = Slot(0, "keep", 10, StreamUnit::kLoaded);
  StreamUnit* sub = RequestSubUnitLoad("keep_cellar", &parent, 77);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->GetState(), StreamUnit::kLoading);
  EXPECT_EQ(sub->parent, &parent);
  EXPECT_EQ(sub->isSubUnit, 1);
  // A name alone brings no unit id, so it stays -1 while the unit loads. A request through a link
  // knows the id at once, as the next test shows.
  EXPECT_EQ(sub->unitId, -1);
  EXPECT_EQ(sub->ownerWord, 77u);
  ASSERT_EQ(files_.requests.size(), 1u);
  // Sub-units finish through the same completion function as neighbours.
  EXPECT_EQ(files_.requests[0].completion, &OnNeighbourUnitLoaded);
  EXPECT_EQ(RequestSubUnitLoad("KEEP_CELLAR", &parent, 77), sub) << "the slot holding it";
  EXPECT_EQ(RequestSubUnitLoad("missing", &parent, 77), nullptr);
  // Still the single request from the first call: neither the repeated name nor the missing file
  // added one.
  EXPECT_EQ(files_.requests.size(), 1u);
}

TEST_F(UnitLoadExtrasTest, ANeighbourByNameGoesThroughTheCurrentUnitsLink) {
  packer::UnitSource source = ::test::LinkedUnit(10, "Camp_B", 11);
  ::test::PlacedLayout placed(packer::LayOutUnitData(source));
  EXPECT_EQ(RequestStreamUnitByName("camp_b"), nullptr) << "no current unit";
  StreamUnit& harbour = Slot(0, "harbour", 10, StreamUnit::kLoaded);
  harbour.unitData = placed.As<UnitData>(0);
  // The search starts from the unit with this id and looks through the links in its data, so both
  // the id and the loaded unit's data must be set before a name can be found.
  GetStreamingFocusPoints().currentUnitId = 10;
  EXPECT_EQ(RequestStreamUnitByName("cliffs"), nullptr) << "no such link";
  StreamUnit* camp = RequestStreamUnitByName("camp_b");
  ASSERT_NE(camp, nullptr);
  // The slot takes the link's spelling and not the caller's, which shows that the name came from
  // the unit data.
  EXPECT_STREQ(camp->name, "Camp_B");
  EXPECT_EQ(camp->unitId, 11) << "through the link";
}

TEST_F(UnitLoadExtrasTest, ALinkUnloadRequestMarksTheLinkSettingsOfEveryLoadedUnit) {
  packer::UnitSource source = ::test::LinkedUnit(10, "camp_b", 11);
  // Both slots get their own layout of this one source, so any difference between them afterwards
  // comes from the slot's state alone.
  source.linkSettings = {{11, 0}, {12, 0}};
  ::test::PlacedLayout loaded(packer::LayOutUnitData(source));
  ::test::PlacedLayout loading(packer::LayOutUnitData(source));
  Slot(0, "harbour", 10, StreamUnit::kLoaded).unitData = loaded.As<UnitData>(0);
  Slot(1, "other", 13, StreamUnit::kLoading).unitData = loading.As<UnitData>(0);
  SetLinkUnloadRequest(11);
  const UnitLinkSettings* settings = loaded.As<UnitData>(0)->settings->linkSettings.Get();
  // Only the setting whose unit id is 11 is marked; the one for 12 beside it stays 0.
  EXPECT_EQ(settings[0].unloadRequest, 1);
  EXPECT_EQ(settings[1].unloadRequest, 0);
  EXPECT_EQ(loading.As<UnitData>(0)->settings->linkSettings.Get()[0].unloadRequest, 0) << "loaded units only";
}

TEST_F(UnitLoadExtrasTest, AUnitUnloadsWithTheUnitsInItsFrameLastSlotFirst) {
  StreamUnit& keep = Slot(0, "keep", 10, StreamUnit::kLoading);
  // The parent pointer is what ties a unit to the frame of another. The field unit has none and so
  // must survive.
  Slot(3, "cellar", 11, StreamUnit::kLoading).parent = &keep;
  Slot(5, "tower", 12, StreamUnit::kLoading).parent = &keep;
  StreamUnit& other = Slot(6, "field", 13, StreamUnit::kLoading);
  UnloadStreamUnitWithChildren(keep);
  // A unit that is still loading goes straight to free, so the result can be checked right after
  // the call.
  EXPECT_EQ(keep.GetState(), StreamUnit::kFree);
  EXPECT_EQ(GetStreamUnits()[3].GetState(), StreamUnit::kFree);
  EXPECT_EQ(GetStreamUnits()[5].GetState(), StreamUnit::kFree);
  EXPECT_EQ(other.GetState(), StreamUnit::kLoading);
}

// Builds the bytes of a saved list: a head with the unit count at offset 12, then entries of fixed
// size with the id in bytes 0 to 3, the loading mark in byte 4 and the name from byte 5. Ids count
// up from 20, so the second unit has 21. The buffer starts zeroed, which ends any name shorter
// than its field.
std::vector<uint8_t> UnitList(const std::vector<std::pair<std::string, bool>>& units) {
  std::vector<uint8_t> list(kStreamUnitListHeadSize + units.size() * kStreamUnitListEntrySize);
  for (size_t i = 0; i < units.size(); ++i) {
    uint8_t* entry = list.data() + kStreamUnitListHeadSize + i * kStreamUnitListEntrySize;
    const auto id = static_cast<int32_t>(20 + i);
    std::memcpy(entry, &id, sizeof id);
    entry[4] = units[i].second ? 1 : 0;
    std::memcpy(entry + 5, units[i].first.data(), units[i].first.size());
  }
  const auto count = static_cast<uint32_t>(units.size());
  std::memcpy(list.data() + 12, &count, sizeof count);
  return list;
}

TEST_F(UnitLoadExtrasTest, ASavedListUnloadsWhatItDoesNotNameAsLoadedAndBadListsAreRefused) {
  std::vector<uint8_t> bytes = UnitList({{"Harbour", false}, {"camp_b", true}});
  SavedUnitList list;
  ASSERT_TRUE(ReadSavedUnitList(bytes.data(), static_cast<uint32_t>(bytes.size()), list));
  EXPECT_EQ(list.count, 2u);
  EXPECT_EQ(list.units[1].unitId, 21);
  EXPECT_TRUE(list.units[1].loading);
  // The slots have ids 10 to 12 and the list has 20 and 21, so units can match by name only.
  // "Harbour" in the list keeps "harbour", so case does not matter.
  Slot(0, "harbour", 10, StreamUnit::kLoading);
  Slot(1, "camp_b", 11, StreamUnit::kLoading);
  Slot(2, "reef", 12, StreamUnit::kLoading);
  UnloadStreamUnitsNotListed(list);
  EXPECT_EQ(GetStreamUnits()[0].GetState(), StreamUnit::kLoading);
  EXPECT_EQ(GetStreamUnits()[1].GetState(), StreamUnit::kFree) << "listed as loading: unloaded too";
  EXPECT_EQ(GetStreamUnits()[2].GetState(), StreamUnit::kFree);

  // All the bytes for seventeen units are there, so it is the count itself that is refused.
  std::vector<uint8_t> seventeen = UnitList(std::vector<std::pair<std::string, bool>>(17, {"u", false}));
  std::vector<uint8_t> cut = UnitList({{"a", false}, {"b", false}});
  // The count still says two, but the second entry is now one byte short.
  cut.resize(cut.size() - 1);
  std::vector<uint8_t> longName = UnitList({{std::string(131, 'n'), false}});
  EXPECT_FALSE(ReadSavedUnitList(seventeen.data(), static_cast<uint32_t>(seventeen.size()), list));
  // The list held two units from the earlier read. A refused read empties it, so no old units are
  // left to act on.
  EXPECT_EQ(list.count, 0u);
  EXPECT_FALSE(ReadSavedUnitList(cut.data(), static_cast<uint32_t>(cut.size()), list));
  // Eight bytes end before offset 12, where the count would be.
  EXPECT_FALSE(ReadSavedUnitList(cut.data(), 8, list));
  ASSERT_TRUE(ReadSavedUnitList(longName.data(), static_cast<uint32_t>(longName.size()), list));
  // The last character gives way to the terminator, so the copy is always a valid string.
  EXPECT_EQ(std::strlen(list.units[0].name), SavedUnitList::kNameSize - 1) << "cut at the entry's end";
}

TEST_F(UnitLoadExtrasTest, StreamingSettlesOnceNothingLoadsAwaitsABirthPassOrHoldsPendingBirths) {
  // The waiting mark is a bit added to the loaded state. The unit counts as loaded, yet streaming
  // is not settled until the bit is gone.
  StreamUnit& harbour = Slot(0, "harbour", 10, StreamUnit::kLoaded | StreamUnit::kAwaitingBirthPass);
  StreamUnit& reef = Slot(1, "reef", 12, StreamUnit::kUnloading);
  EXPECT_FALSE(IsUnitStreamingIdle(false)) << "awaiting its birth pass";
  harbour.state = StreamUnit::kLoaded;
  // The reef is still unloading here, which does not count unless the argument is true.
  EXPECT_TRUE(IsUnitStreamingIdle(false));
  EXPECT_FALSE(IsUnitStreamingIdle(true)) << "an unloading unit counts when asked";
  reef.state = StreamUnit::kFree;
  IntroRecord waiting = {};
  waiting.uniqueId = 900;
  waiting.objectId = 5;
  // Queued for unit 10, which is loaded in slot 0, so no slot is busy and the pending birth alone
  // keeps streaming from being idle.
  ScheduleIntroBirth(waiting, 10);
  EXPECT_FALSE(IsUnitStreamingIdle(false)) << "a birth of the unit pending";
  ClearBirthQueues();
  EXPECT_TRUE(IsUnitStreamingIdle(true));
  Slot(2, "cliffs", 13, StreamUnit::kLoading);
  EXPECT_FALSE(IsUnitStreamingIdle(false));

  StreamingFocusList& focus = GetStreamingFocusPoints();
  focus.Add(Vector3{}, 10);
  EXPECT_TRUE(AreStreamingFocusPointsLoaded());
  focus.Add(Vector3{}, 13);
  // One focus point whose unit is not loaded is enough to fail the whole list, although unit 10
  // still passes.
  EXPECT_FALSE(AreStreamingFocusPointsLoaded()) << "its unit still loads";
}

TEST_F(UnitLoadExtrasTest, TheWorldsFrameStepsRunTheUnitStepPartCommandsAndWaits) {
  LeastWorldLayer world;
  StreamUnit& harbour = Slot(0, "harbour", 10, StreamUnit::kLoaded);
  // Registration is a lasting fact and must survive the step below; the other two flags describe
  // one frame and are cleared by it.
  harbour.flags = StreamUnit::kFlagRegistered | StreamUnit::kFlagSettingsApplied | StreamUnit::kFlagCurrentAtLoad;
  UnitActivationManager& parts = GetUnitActivationManager();
  parts.RegisterUnit(harbour, false);
  world.UnitLoaderStep();
  EXPECT_EQ(harbour.flags, StreamUnit::kFlagRegistered) << "what happened since the previous frame is forgotten";

  parts.ActivatePart(10, 0);
  // Activating a part only queues a command. The part becomes active when the world's update runs
  // the queue, which takes the count from 1 to 0.
  EXPECT_EQ(parts.FrameCommandCount(), 1u);
  world.UpdateUnitActivation();
  EXPECT_EQ(parts.FrameCommandCount(), 0u);
  EXPECT_TRUE(IsUnitPartActive(harbour, 0));

  parts.QueuePartWait(10, -1, false);
  // Queuing a wait does not answer it; the stream step does, so the same question gives true only
  // after that step has run.
  EXPECT_FALSE(parts.WasPartWaitSatisfied(10, -1, false));
  world.UnitActivationStreamStep();
  EXPECT_TRUE(parts.WasPartWaitSatisfied(10, -1, false));
}

// Also logs the start and checkpoint graphs.
class GraphHooks final : public ::test::SignalAndStateHooks {
 public:
  void StartUnitStartGraph(StreamUnit& unit) override { log.push_back(std::string("StartGraph:") + unit.name); }
  void StartCheckpointGraph(StreamUnit& unit, const IntroRecord*) override {
    log.push_back(std::string("CheckpointGraph:") + unit.name);
  }
};

TEST_F(UnitLoadExtrasTest, AfterASaveIsReadEachUnitStartsItsGraphAndGetsItsSavedPartsBack) {
  GraphHooks graphs;
  // Takes the place of the fixture's hooks for this test and is declared after graphs, so it goes
  // first.
  ScopedService<UnitRelocationHooks> useGraphs(UnitRelocationHooksSlot(), graphs);
  LeastWorldLayer world;
  StreamUnit& harbour = Slot(0, "harbour", 10, StreamUnit::kLoaded);
  UnitActivationManager& parts = GetUnitActivationManager();
  parts.RegisterUnit(harbour, false);
  // The save's records: part 0 of the harbour active.
  parts.ActivatePart(10, 0);
  // The activation is still a queued command at this point. It has to run before the state is
  // written, or the save would not hold the part as active.
  parts.ProcessFrameCommands();
  uint8_t section[8192] = {};
  ASSERT_TRUE(parts.WriteState(section, sizeof section));
  world.ResetUnitActivation();
  EXPECT_EQ(parts.RecordCount(), 0u) << "a level change forgets every unit";
  // Registers the unit afresh after the reset. Part 0 is inactive now, so the activation found at
  // the end can come only from the saved state.
  parts.RegisterUnit(harbour, false);
  EXPECT_FALSE(IsUnitPartActive(harbour, 0));
  ASSERT_TRUE(parts.ReadState(section, sizeof section));

  // The two steps run in this order, and the log below shows it: the start graph comes from the
  // first and the checkpoint graph from the second.
  world.ActivateUnit(harbour);
  world.ActivateUnitIntro(harbour);
  EXPECT_TRUE(IsUnitPartActive(harbour, 0)) << "the saved activation stands";
  EXPECT_EQ(graphs.log, (std::vector<std::string>{"StartGraph:harbour", "CheckpointGraph:harbour"}));
}

}  // namespace
}  // namespace zyn
