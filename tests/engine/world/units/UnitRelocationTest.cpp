/*
 * Runs units through arrival, part switching and unload, and checks both the order in which other
 * systems are told and what is written into the slot and its data. The fakes for hooks, notifier,
 * saved records and script objects append to one shared log, so a single comparison covers the
 * order across all of them. A test packs a unit, places it in memory, fills a slot with Arrive and
 * then calls RelocateStreamUnit, which expects that slot to be in the loading state. Unloading has
 * two stages: UnloadStreamUnit takes a loaded unit down, and ReleaseUnloadedStreamUnits later
 * frees its slot.
 */
#include "engine/world/units/UnitRelocation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/instance/lifecycle/SavedBirthRecord.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitRuntime.h"
#include "engine/world/streaming/PartCells.h"
#include "engine/world/units/UnitActivationManager.h"
#include "engine/world/units/UnitRelocationHooks.h"
#include "engine/world/units/UnitScriptObjects.h"
#include "engine/world/streaming/UnitUnload.h"
#include "engine/world/streaming/UnitUnloadHooks.h"
#include "tests/support/PlacedLayout.h"
#include "tests/support/QuietGameNotifier.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace zyn {
namespace {

// The second placement of HarbourUnit uses this id, so relocation can find where the player
// starts.
constexpr uint16_t kPlayerObject = 6;

// Hooks and notifier slots that append their step to one log.
class LoggingRelocationHooks : public UnitRelocationHooks {
 public:
  explicit LoggingRelocationHooks(std::vector<std::string>& log) : log_(log) {}
  void PreRelocate(UnitData&) override { log_.push_back("PreRelocate"); }
  uint16_t GetPlayerObjectId() override { return kPlayerObject; }
  void SetUpScene(StreamUnit&) override { log_.push_back("Scene"); }
  // A null requester would be logged as "Signals:none". The level unit's expected log has no
  // Signals entry at all, so the hook must not be called without a requester.
  void HookUpUnitSignals(StreamUnit&, StreamUnit* other) override {
    log_.push_back("Signals:" + std::string(other != nullptr ? other->name : "none"));
  }
  void AnnounceToSceneStreaming(StreamUnit&) override { log_.push_back("SceneStreaming"); }
  void RegisterObjectives(StreamUnit&) override { log_.push_back("Objectives"); }
  void StartUnitStartGraph(StreamUnit&) override { log_.push_back("StartGraph"); }
  void StartCheckpointGraph(StreamUnit&, const IntroRecord*) override { log_.push_back("CheckpointGraph"); }
  void QueueImfJobsForArrivingUnit(StreamUnit&, bool runAll) override {
    log_.push_back(runAll ? "ImfJobs+run" : "ImfJobs");
  }
  void OnNavigationUnitArrived(StreamUnit&) override { log_.push_back("Navigation"); }
  void AddCollisionItems(StreamUnit&) override { log_.push_back("Collision"); }
  void OnEffectsUnitArrived(StreamUnit&) override { log_.push_back("Effects"); }
  void OnEffectEmittersUnitArrived(StreamUnit&) override { log_.push_back("Emitters"); }
  void ClearLightGroups(StreamUnit&) override { log_.push_back("LightGroups"); }
  void RegisterActionGraph(StreamUnit&) override { log_.push_back("ActionGraph"); }

 private:
  std::vector<std::string>& log_;
};

class LoggingSavedRecords : public SavedBirthRecordStore {
 public:
  explicit LoggingSavedRecords(std::vector<std::string>& log) : log_(log) {}
  // No saved record for any instance, so the relocation tests see only what the unit's own data
  // says.
  const uint8_t* FindRecord(uint32_t, uint32_t& bytes) override {
    bytes = 0;
    return nullptr;
  }
  void VisitUnitRecords(int32_t, Visitor, void*) override { log_.push_back("SavedState"); }
  void RemoveInstanceRecords(uint32_t) override {}

 private:
  std::vector<std::string>& log_;
};

// Makes a script object per unit (its address is the unit's name) and logs each step.
class LoggingScriptObjects : public UnitScriptObjects {
 public:
  explicit LoggingScriptObjects(std::vector<std::string>& log) : log_(log) {}
  void* Create(StreamUnit& unit, const char* resource) override {
    log_.push_back("Script");
    resources.push_back(resource != nullptr ? resource : "default");
    // The name buffer's address serves as a handle that is unique to the slot. Release can then
    // tell whether it was given back the object made for that same unit.
    return unit.name;
  }
  void Release(StreamUnit& unit, void* object) override {
    log_.push_back("Script");
    released.push_back(object == unit.name);
  }
  std::vector<std::string> resources;
  std::vector<bool> released;

 private:
  std::vector<std::string>& log_;
};

class LoggingUnloadHooks : public UnitUnloadHooks {
 public:
  explicit LoggingUnloadHooks(std::vector<std::string>& log) : log_(log) {}
  void DetachCameraInstances(StreamUnit&) override { log_.push_back("CameraDetach"); }
  void ReleaseSectionRequest(StreamUnit&) override { log_.push_back("Request"); }
  void UnloadInstances(StreamUnit&, bool saveState) override { log_.push_back(saveState ? "Instances+save" : "Instances"); }
  void SavePlacementState(StreamUnit&) override { log_.push_back("Placements"); }
  void OnEffectsUnitLeaving(StreamUnit&) override { log_.push_back("Effects"); }
  void OnEffectsUnitLeft(StreamUnit&) override { log_.push_back("EffectsLeft"); }
  void ReleaseImfData(StreamUnit&) override { log_.push_back("Imf"); }
  void OnActionGraphsUnitLeft(StreamUnit&) override { log_.push_back("ActionGraphs"); }
  void OnNavigationUnitLeft(StreamUnit&) override { log_.push_back("Navigation"); }
  void OnSoundUnitLeft(StreamUnit&) override { log_.push_back("Sound"); }
  void OnCameraUnitLeft(StreamUnit&) override { log_.push_back("Camera"); }
  void RemoveCollisionItems(StreamUnit&) override { log_.push_back("Collision"); }
  // The question mark is logged if the runtime is already gone. The plain name in an expected log
  // therefore proves that the cell group is destroyed while the runtime still exists.
  void DestroyCellGroup(StreamUnit& unit) override { log_.push_back(unit.runtime != nullptr ? "CellGroup" : "CellGroup?"); }
  void RaiseUnitsChanged() override { log_.push_back("UnitsChanged"); }

 private:
  std::vector<std::string>& log_;
};

// Several entries carry a state check: a name ending in a question mark means the notice came at
// the wrong moment. "Unloaded" needs the default part still active, "Prepared" needs a runtime and
// "Loaded" needs the registered flag, so comparing the log checks state as well as order.
class LoggingNotifier : public ::test::QuietGameNotifier {
 public:
  explicit LoggingNotifier(std::vector<std::string>& log) : log_(log) {}
  void OnUnitUnloading(StreamUnit&) override { log_.push_back("Unloading"); }
  void OnUnitLoadCancelled(StreamUnit&) override { log_.push_back("Cancelled"); }
  void OnUnitUnloaded(StreamUnit& unit) override { log_.push_back(IsUnitPartActive(unit, kDefaultPart) ? "Unloaded" : "Unloaded?"); }
  void OnUnitPrepared(StreamUnit& unit) override { log_.push_back(unit.runtime != nullptr ? "Prepared" : "Prepared?"); }
  void OnUnitLoaded(StreamUnit& unit) override {
    log_.push_back((unit.flags & StreamUnit::kFlagRegistered) != 0 ? "Loaded" : "Loaded?");
  }

 private:
  std::vector<std::string>& log_;
};

// The unit most tests share. Its origin offset is (100, 0, -8), and the expected positions are the
// packed ones less this offset. Portal signals 3 and 1 are listed in the opposite order to the
// links that own them, so a portal matched by its index instead of its signal would show up.
packer::UnitSource HarbourUnit() {
  packer::UnitSource unit;
  unit.unitId = 10;
  unit.originOffset[0] = 100.0f;
  unit.originOffset[2] = -8.0f;
  unit.links = {{"camp_b", 11, 1, 2, 0}, {"cliffs", 12, 3, 4, -1}};
  unit.linkSettings = {{11, 1}};
  unit.cellCount = 2;
  unit.fogNear = 5.0f;
  unit.fogFar = 900.0f;
  unit.fogColour[0] = 40;
  unit.parts = {{"boats", true, true}};
  unit.intros = {{5, 100, -1, {110, 0, 2}, 0x40}, {kPlayerObject, 101, 0, {120, 4, 8}}};
  unit.portals = {{3}, {1}};
  return unit;
}

class UnitRelocationTest : public ::testing::Test {
 protected:
  // The slots and the activation manager are shared by the whole process, and the manager keeps a
  // unit's part requests by unit id even after an unload. Without a reset on both sides, one
  // test's requests would reach the next test that uses unit 10 or 11.
  void SetUp() override {
    ResetStreamUnits();
    GetUnitActivationManager().Reset();
  }
  void TearDown() override {
    ResetStreamUnits();
    GetUnitActivationManager().Reset();
  }

  // Puts a slot in the state relocation starts from: cleared, named, loading and pointing at the
  // placed data. The slot borrows that memory, so the layout must outlive every call that reads
  // the unit. The name is copied without a length check and has to fit the slot's buffer.
  StreamUnit& Arrive(int index, const char* name, const ::test::PlacedLayout& placed) {
    StreamUnit& slot = GetStreamUnits()[index];
    slot = StreamUnit{};
    std::strcpy(slot.name, name);
    slot.state = StreamUnit::kLoading;
    slot.unitData = placed.As<UnitData>(0);
    slot.unitDataSize = static_cast<uint32_t>(placed.size());
    slot.unitId = slot.unitData->unitId;
    return slot;
  }

  // Declared first because the fakes below hold references to it. Each fake likewise comes before
  // the scoped service that installs it, so destruction in reverse order uninstalls a fake before
  // it goes away.
  std::vector<std::string> log_;
  LoggingRelocationHooks hooks_{log_};
  LoggingNotifier notifier_{log_};
  LoggingUnloadHooks unloadHooks_{log_};
  ScopedService<UnitRelocationHooks> useHooks_{UnitRelocationHooksSlot(), hooks_};
  LoggingSavedRecords savedRecords_{log_};
  LoggingScriptObjects scripts_{log_};
  ScopedService<UnitScriptObjects> useScripts_{UnitScriptObjectsSlot(), scripts_};
  ScopedService<SavedBirthRecordStore> useSavedRecords_{SavedBirthRecordStoreSlot(), savedRecords_};
  ScopedService<UnitUnloadHooks> useUnloadHooks_{UnitUnloadHooksSlot(), unloadHooks_};
  ScopedService<IGameNotifier> useNotifier_{GameNotifierSlot(), notifier_};
};

TEST_F(UnitRelocationTest, ALevelUnitTellsEverySystemInOrder) {
  const packer::ByteLayout layout = packer::LayOutUnitData(HarbourUnit());
  ::test::PlacedLayout placed(layout);
  SetCurrentStreamUnitId(10);
  StreamUnit& slot = Arrive(0, "harbour", placed);
  RelocateStreamUnit(slot, nullptr, true);
  // PreRelocate, CheckpointGraph and the running of the ImfJobs appear for the level unit and are
  // absent from the neighbour's log in the next test. Script follows Loaded, so the notifier hears
  // of the unit before its script object is made.
  EXPECT_EQ(log_, (std::vector<std::string>{"PreRelocate", "Prepared", "Scene", "SceneStreaming", "Objectives",
                                            "StartGraph", "CheckpointGraph", "ImfJobs+run", "SavedState",
                                            "Navigation", "Collision", "Loaded", "Script", "Effects", "LightGroups",
                                            "ActionGraph", "Emitters"}));
}

TEST_F(UnitRelocationTest, ANeighbourHooksUpItsSignalsWithItsRequester) {
  const packer::ByteLayout harbourLayout = packer::LayOutUnitData(HarbourUnit());
  ::test::PlacedLayout harbourData(harbourLayout);
  SetCurrentStreamUnitId(10);
  StreamUnit& harbour = Arrive(0, "harbour", harbourData);
  RelocateStreamUnit(harbour, nullptr, true);
  // Drops the harbour's own steps, leaving only what the second arrival adds.
  log_.clear();

  packer::UnitSource campSource;
  campSource.unitId = 11;
  // Mirrors the harbour's link to camp_b: the signal pair 1, 2 there is 2, 1 here.
  campSource.links = {{"harbour", 10, 2, 1, -1}};
  const packer::ByteLayout campLayout = packer::LayOutUnitData(campSource);
  ::test::PlacedLayout campData(campLayout);
  StreamUnit& camp = Arrive(1, "camp_b", campData);
  RelocateStreamUnit(camp, &harbour, false);
  // Signals comes after Scene and names the requester passed as the second argument. The last
  // argument is false, so the jobs are queued without being run.
  EXPECT_EQ(log_, (std::vector<std::string>{"Prepared", "Scene", "Signals:harbour", "SceneStreaming", "Objectives",
                                            "StartGraph", "ImfJobs", "SavedState", "Navigation", "Collision",
                                            "Loaded", "Script", "Effects", "LightGroups", "ActionGraph",
                                            "Emitters"}));
}

TEST_F(UnitRelocationTest, TheDataIsMovedIndexedAndLinked) {
  const packer::ByteLayout layout = packer::LayOutUnitData(HarbourUnit());
  ::test::PlacedLayout placed(layout);
  StreamUnit& slot = Arrive(0, "harbour", placed);
  const UnitData& data = *slot.unitData;
  UnitCell& hinted = *data.header->cells.Get()[0];
  hinted.userData->flags |= 0x04;  // relative to the player start
  hinted.position = {130, 10, 0, 1};
  // A cell without its own user data has to come out pointing at the shared default record,
  // checked below by address.
  data.header->cells.Get()[1]->userData = nullptr;
  RelocateStreamUnit(slot, nullptr, false);

  // The stored state combines a phase with the birth pass bit, so comparing state directly with
  // kLoaded would fail here. GetState strips the bit.
  EXPECT_EQ(slot.state, StreamUnit::kAwaitingBirthPass | StreamUnit::kLoaded);
  EXPECT_EQ(slot.GetState(), StreamUnit::kLoaded);
  ASSERT_NE(slot.runtime, nullptr);
  EXPECT_EQ(slot.runtime->introRange[1].count, 1u);
  const IntroRecord& first = *data.contents->intros.Get()[0];
  const IntroRecord& player = *data.contents->intros.Get()[1];
  // The offset is subtracted: x is 110 - 100 = 10 and z is 2 - (-8) = 10. The player's x becomes
  // 120 - 100 = 20.
  EXPECT_FLOAT_EQ(first.position[0], 10.0f);
  EXPECT_FLOAT_EQ(first.position[2], 10.0f);
  EXPECT_FLOAT_EQ(player.position[0], 20.0f);
  EXPECT_EQ(first.introFlags & 0x08, 0x08);  // born in the file: remembered
  EXPECT_EQ(player.introFlags & 0x08, 0);
  // Measured from the player's position after the move, (20, 4, 16): x is 130 - 20 = 110 and y is
  // 10 - 4 = 6. Using the packed player position would give 10 for x, so the placements have to be
  // moved before the cells are worked out.
  EXPECT_FLOAT_EQ(hinted.relativePosition.x, 110.0f);
  EXPECT_FLOAT_EQ(hinted.relativePosition.y, 6.0f);
  EXPECT_EQ(data.header->cells.Get()[1]->userData.Get(), GetDefaultCellUserData());
  EXPECT_EQ(GetDefaultCellUserData()->word72, 0x2C7Fu);
  EXPECT_FLOAT_EQ(data.height, -kUnitDefaultHeight);

  const UnitPortal* portals = data.contents->portals.Get();
  EXPECT_EQ(portals[0].linkIndex, 1);  // portal 3 is the own signal of link 1
  EXPECT_EQ(portals[0].linkSettingsIndex, -1);
  // Signal 1 belongs to link 0, to camp_b, which has settings entry 0. Link 1, to cliffs, has
  // none, hence the -1 above.
  EXPECT_EQ(portals[1].linkIndex, 0);
  EXPECT_EQ(portals[1].linkSettingsIndex, 0);

  EXPECT_FLOAT_EQ(slot.fogNear, 5.0f);
  EXPECT_FLOAT_EQ(slot.fogFarAlt, 900.0f);
  EXPECT_EQ(slot.fogColour[0], 40);
  EXPECT_NE(slot.flags & StreamUnit::kFlagRegistered, 0u);
  EXPECT_NE(slot.flags & StreamUnit::kFlagSettingsApplied, 0u);
  // This test does not make unit 10 the current one, so the flag stays clear although the unit
  // loads normally.
  EXPECT_EQ(slot.flags & StreamUnit::kFlagCurrentAtLoad, 0u);
  EXPECT_TRUE(IsUnitPartActive(slot, kDefaultPart));
  // The unit's own settings name its parts and what its first registration switches on.
  EXPECT_EQ(GetUnitPartCount(slot), 1);
  EXPECT_TRUE(IsUnitPartActive(slot, 0));
  EXPECT_TRUE(IsUnitPartRequested(slot, 0));
  EXPECT_STREQ(GetUnitPartName(slot, 0), "boats");
  EXPECT_STREQ(GetUnitPartName(slot, kDefaultPart), "default");
  EXPECT_STREQ(GetUnitPartName(slot, 1), "");
}

TEST_F(UnitRelocationTest, APartsCellsAreHiddenWhileThePartIsInactive) {
  packer::UnitSource source = HarbourUnit();
  source.parts = {{"boats", true, true}, {"storm", false, false}};
  // Pairs of a part and its cells: part 1 (storm) owns cell 0 and part 0 (boats) owns cell 1. The
  // crossed order shows up any mix-up of part and cell indices.
  source.partCells = {{1, {0}}, {0, {1}}};
  const packer::ByteLayout layout = packer::LayOutUnitData(source);
  ::test::PlacedLayout placed(layout);
  StreamUnit& slot = Arrive(0, "harbour", placed);
  RelocateStreamUnit(slot, nullptr, false);
  const UnitHeader& header = *slot.unitData->header;
  UnitCell& stormCell = *header.cells.Get()[0];
  UnitCell& boatsCell = *header.cells.Get()[1];
  // Relocation alone has to hide the cell, as no part has been switched yet.
  EXPECT_FALSE(IsCellVisible(stormCell));
  EXPECT_TRUE(IsCellVisible(boatsCell));

  GetUnitActivationManager().SetPartActive(slot, 1, true, false);
  EXPECT_TRUE(IsCellVisible(stormCell));
  GetUnitActivationManager().SetPartActive(slot, 0, false, true);  // hidden, kept loaded
  EXPECT_FALSE(IsCellVisible(boatsCell));
  // Both low flag bits are set on a hidden cell. They live in the cell's user data, so hiding
  // needs a record there to write to.
  EXPECT_EQ(boatsCell.userData->flags & 0x03, 0x03);
}

TEST_F(UnitRelocationTest, AnUnloadTellsEverySystemInOrderAndTheFrameFreesTheSlot) {
  const packer::ByteLayout harbourLayout = packer::LayOutUnitData(HarbourUnit());
  ::test::PlacedLayout harbourData(harbourLayout);
  SetCurrentStreamUnitId(10);
  StreamUnit& harbour = Arrive(0, "harbour", harbourData);
  RelocateStreamUnit(harbour, nullptr, true);
  packer::UnitSource campSource;
  campSource.unitId = 11;
  const packer::ByteLayout campLayout = packer::LayOutUnitData(campSource);
  ::test::PlacedLayout campData(campLayout);
  StreamUnit& camp = Arrive(1, "camp_b", campData);
  RelocateStreamUnit(camp, &harbour, false);
  // Set by hand so that the unload has a pointer into the leaving slot to clear.
  harbour.unitData->header->links.Get()[0].neighbour = &camp;
  log_.clear();

  UnloadStreamUnit(camp, true);
  // The script object goes before the instances, and the saving of instances and placements comes
  // before the Unloaded notice. CellGroup sits near the end but still needs the runtime, so the
  // runtime can only be dropped after it.
  EXPECT_EQ(log_, (std::vector<std::string>{"Unloading", "CameraDetach", "Script", "Instances+save", "Placements",
                                            "Unloaded", "Effects", "Imf", "ActionGraphs", "Navigation",
                                            "Sound", "Camera", "Collision", "EffectsLeft", "CellGroup",
                                            "UnitsChanged"}));
  EXPECT_EQ(harbour.unitData->header->links.Get()[0].neighbour.Get(), nullptr);
  // The slot is not free yet: it stays in the unloading state until the release call below, though
  // it can no longer be found by name.
  EXPECT_EQ(camp.state, StreamUnit::kAwaitingBirthPass | StreamUnit::kUnloading);
  EXPECT_EQ(camp.runtime, nullptr);
  EXPECT_EQ(FindStreamUnitByName("camp_b"), nullptr);
  EXPECT_EQ(GetUnitActivationManager().FindUnitRecord(11)->requested.Test(kDefaultPart), true);  // kept for next time

  log_.clear();
  ReleaseUnloadedStreamUnits();
  // The section request is given back only at this stage, which is why it is missing from the log
  // of the unload itself.
  EXPECT_EQ(log_, (std::vector<std::string>{"Request"}));
  EXPECT_EQ(camp.state, StreamUnit::kAwaitingBirthPass);  // free, the top bit kept
  EXPECT_EQ(camp.unitData, nullptr);
  // The release goes by state, so a loaded neighbour is passed over.
  EXPECT_EQ(harbour.GetState(), StreamUnit::kLoaded);
}

TEST_F(UnitRelocationTest, AUnitStillLoadingIsFreedAtOnce) {
  StreamUnit& slot = GetStreamUnits()[3];
  slot.state = StreamUnit::kLoading;
  slot.flags = StreamUnit::kFlagLevelUnit;
  slot.scriptObject = slot.name;  // as though one had been made for it
  UnloadStreamUnit(slot, true);
  // A unit that was not yet relocated skips the steps for instances, effects and collision. Its
  // request is released in the same call, and Cancelled takes the place of Unloaded, so no later
  // release pass is needed.
  EXPECT_EQ(log_, (std::vector<std::string>{"Unloading", "CameraDetach", "Script", "Request", "Cancelled"}));
  EXPECT_EQ(slot.state, StreamUnit::kFree);
  EXPECT_EQ(slot.flags, 0u);
}

using UnitRelocationDeathTest = UnitRelocationTest;

// Each death check runs the call in a child process, so the abort and any writes before it leave
// this process's slot and data as they were. That allows the same slot to be damaged further and
// tried again.
TEST_F(UnitRelocationDeathTest, AnotherVersionOrDataOutsideTheSectionIsFatalNamingTheUnit) {
  packer::UnitSource old = HarbourUnit();
  // One below the version the code expects, 4c204be, so even the nearest neighbour is refused.
  old.version = 0x4C204BD;
  const packer::ByteLayout oldLayout = packer::LayOutUnitData(old);
  ::test::PlacedLayout oldData(oldLayout);
  StreamUnit& oldSlot = Arrive(0, "harbour", oldData);
  EXPECT_DEATH(RelocateStreamUnit(oldSlot, nullptr, false),
               "Wrong version number \\(4C204BD\\) for unit harbour, code is at version 4c204be");

  const packer::ByteLayout layout = packer::LayOutUnitData(HarbourUnit());
  ::test::PlacedLayout placed(layout);
  StreamUnit& slot = Arrive(0, "harbour", placed);
  slot.unitData->header->linkCount = 300;
  EXPECT_DEATH(RelocateStreamUnit(slot, nullptr, false), "Bad data \\(link count 300\\) for unit harbour");
  // The link count is still 300 here, yet the message is about the root record: the size of the
  // section is checked before anything inside the root is believed.
  slot.unitDataSize = 40;
  EXPECT_DEATH(RelocateStreamUnit(slot, nullptr, false), "Bad data \\(root record 0\\) for unit harbour");
}

TEST_F(UnitRelocationTest, EachUnitGetsAScriptObjectOfItsResourceOnceAndLosesItAtUnload) {
  const packer::ByteLayout layout = packer::LayOutUnitData(HarbourUnit());
  ::test::PlacedLayout placed(layout);
  StreamUnit& harbour = Arrive(0, "harbour", placed);
  RelocateStreamUnit(harbour, nullptr, false);
  EXPECT_EQ(harbour.scriptObject, harbour.name);
  // A second call finds scriptObject already set and makes nothing, so the list of resources keeps
  // its single entry.
  CreateUnitScriptObject(harbour);
  EXPECT_EQ(scripts_.resources, std::vector<std::string>{"default"}) << "one object; no resource named: the default";
  UnloadStreamUnit(harbour, false);
  EXPECT_EQ(harbour.scriptObject, nullptr);
  EXPECT_EQ(scripts_.released, std::vector<bool>{true});
  // With the pointer already null, a repeated release does nothing and the count stays at 1.
  ReleaseUnitScriptObject(harbour);
  EXPECT_EQ(scripts_.released.size(), 1u);

  UnitData& data = *placed.As<UnitData>(0);
  data.settings->scriptResource = data.header->links.Get()[0].unitName;  // any text of the unit
  // A fresh unit without a script object, borrowing the same data. Creation needs only the unit
  // data, not a relocated slot.
  StreamUnit other;
  other.unitData = placed.As<UnitData>(0);
  CreateUnitScriptObject(other);
  EXPECT_EQ(scripts_.resources.back(), data.header->links.Get()[0].unitName);
}

}  // namespace
}  // namespace zyn
