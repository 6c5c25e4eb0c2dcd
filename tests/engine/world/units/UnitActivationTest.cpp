/*
 * Tests how a unit's parts are activated, hidden, loaded and released, and how that state outlives
 * the unit itself. The manager keeps a record of masks for each unit id; commands reach it at
 * once, at the next frame or at the first registration, depending on where the unit is. Its
 * effects go out through a service that here only logs them, so the tests compare the order of
 * steps as strings. Saving and restoring, waits, spawned instances and IMF jobs are checked
 * against the same records. The unit slots and the IMF jobs are shared by the process, so the
 * fixture clears them, while most tests use a manager of their own.
 */
#include "engine/world/units/UnitActivationManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitImfRecord.h"
#include "engine/world/imf/ImfJobs.h"
#include "engine/world/LeastWorldLayer.h"
#include "engine/world/units/UnitPartServices.h"
#include "tests/support/ImfFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

constexpr int32_t kUnitId = 40;
// Numbered parts run from 0 to 4 with this count; the default part, -1, comes on top of them.
constexpr int32_t kPartCount = 5;

// Services that log every call as "Step(part...)" and let a test script the unit's parts,
// resolve records and waits.
class LoggingPartServices : public UnitPartServices {
 public:
  int32_t GetPartCount(const StreamUnit&) override { return partCount; }
  bool IsPartInitiallyActive(const StreamUnit&, int32_t part) override { return part == initiallyActive; }
  bool IsPartInitiallyRequested(const StreamUnit&, int32_t part) override {
    return part == initiallyRequested;
  }
  void RequestPartFile(StreamUnit&, int32_t part) override { Note("RequestFile", part); }
  void RequestPartObjects(StreamUnit&, int32_t part) override { Note("RequestObjects", part); }
  bool ReleasePartData(StreamUnit&, int32_t part, bool force) override {
    Note(force ? "ReleaseDataForced" : "ReleaseData", part);
    return true;
  }
  void ReleasePartObjects(StreamUnit&, int32_t part) override { Note("ReleaseObjects", part); }
  // Answers the same for any part: the objects are in once the scripted passes have run down to 0.
  bool ArePartObjectsLoaded(int32_t, int32_t) override { return objectPassesLeft == 0; }
  void ShowPart(StreamUnit&, int32_t part, bool shown, bool withLights) override {
    Note(std::string(shown ? "Show" : "Hide") + (withLights ? "+lights" : ""), part);
  }
  void StartPart(StreamUnit&, int32_t part) override {
    Note("Start", part);
    // Lets a test call the manager again from the middle of an activation, while a batch of
    // commands is still running.
    if (onStart) onStart();
  }
  void StopPart(StreamUnit&, int32_t part) override { Note("Stop", part); }
  void CancelPartUnload(int32_t, int32_t part) override { Note("CancelUnload", part); }
  void BeginPartUnload(int32_t, int32_t part) override { Note("BeginUnload", part); }
  void OnSpawnRemoved(Instance& instance) override { log.push_back("SpawnRemoved:" + std::to_string(instance.uniqueId)); }
  void RefreshImfModel(UnitImfRecord& record, StreamUnit&) override { Note("Refresh", record.part); }
  void SetUpImfRenderModel(UnitImfRecord& record, StreamUnit&) override { Note("SetUp", record.part); }
  void OnPartsChanged(StreamUnit&) override { log.push_back("Changed"); }
  void ReleaseUnit(StreamUnit&) override { log.push_back("ReleaseUnit"); }
  void WaitStep() override {
    ++waitSteps;
    // Loading comes first. The step that brings its counter to 0 marks slot 0 as loaded and does
    // not also count an object pass, because that is in the `else` branch. So 2 loading and 3
    // object passes take 5 steps.
    if (loadingPassesLeft > 0 && --loadingPassesLeft == 0) {
      GetStreamUnits()[0].state = StreamUnit::kLoaded;
    } else if (loadingPassesLeft == 0 && objectPassesLeft > 0) {
      --objectPassesLeft;
    }
  }
  void PauseWaitSound() override { log.push_back("PauseSound"); }
  void EndPartWaits(bool soundPaused) override { log.push_back(soundPaused ? "EndResume" : "End"); }

  void Note(const std::string& step, int32_t part) { log.push_back(step + "(" + std::to_string(part) + ")"); }
  // The log's entries that name `part`.
  std::vector<std::string> Of(int32_t part) const {
    std::vector<std::string> found;
    // With both brackets in the suffix, part 1 does not match an entry for part 11, and entries
    // without a part, such as "Changed", are left out.
    const std::string suffix = "(" + std::to_string(part) + ")";
    for (const std::string& entry : log) {
      if (entry.size() > suffix.size() && entry.ends_with(suffix)) found.push_back(entry);
    }
    return found;
  }

  int32_t partCount = kPartCount;
  // -2 is neither the default part nor a numbered one, so no part starts active or requested by
  // its settings unless a test says so.
  int32_t initiallyActive = -2;
  int32_t initiallyRequested = -2;
  int loadingPassesLeft = 0;
  int objectPassesLeft = 0;
  int waitSteps = 0;
  std::function<void()> onStart;  // run inside a part's activation
  std::vector<std::string> log;
};

class UnitActivationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStreamUnits();
    manager_->Reset();
  }
  void TearDown() override {
    ResetStreamUnits();
    // The job list does not belong to `manager_`, so a new manager would not clear it for the next
    // test.
    GetImfJobs().Clear();
  }

  // Slot 0 holds unit kUnitId in `state`.
  StreamUnit& ArriveUnit(uint8_t state = StreamUnit::kLoaded) {
    StreamUnit& unit = GetStreamUnits()[0];
    unit = StreamUnit{};
    unit.unitId = kUnitId;
    unit.state = state;
    std::strcpy(unit.name, "harbour");
    return unit;
  }
  void LeaveUnit(StreamUnit& unit) {
    // Released before the slot is wiped: the manager still needs the unit's id to find its record
    // and spawns.
    manager_->ReleaseUnit(unit);
    unit = StreamUnit{};
  }

  LoggingPartServices services_;
  ScopedService<UnitPartServices> use_{UnitPartServicesSlot(), services_};
  std::unique_ptr<UnitActivationManager> manager_ = std::make_unique<UnitActivationManager>();
};

TEST(PartCommandTest, NamesServeEveryTypeAndNothingElse) {
  const struct {
    int32_t type;
    const char* name;
  } cases[] = {{1, "Load"}, {2, "Unload"}, {3, "Activate"}, {4, "Deactivate"}, {5, "Hide"}, {0, ""}, {6, ""}};
  // 0 and 6 lie just outside the valid types and give an empty string, not a null pointer.
  for (const auto& c : cases) EXPECT_STREQ(GetPartCommandName(static_cast<PartCommandType>(c.type)), c.name);
}

TEST(PartCommandTest, ApplyToRecordChangesActiveAndRequestedOnly) {
  struct Case {
    PartCommandType type;
    bool activeBefore, requestedBefore, activeAfter, requestedAfter;
  };
  // Deactivating drops both bits, while hiding drops only the active one and so keeps the data
  // requested. Activating implies requesting. The unknown type 9 leaves the record as it was.
  const Case cases[] = {
      {PartCommandType::kLoad, false, false, false, true},
      {PartCommandType::kUnload, false, true, false, false},
      {PartCommandType::kUnload, true, true, true, true},  // an active part keeps its data
      {PartCommandType::kActivate, false, false, true, true},
      {PartCommandType::kDeactivate, true, true, false, false},
      {PartCommandType::kHide, true, true, false, true},
      {static_cast<PartCommandType>(9), true, false, true, false},
  };
  for (const Case& c : cases) {
    UnitPartRecord record;
    if (c.activeBefore) record.active.Set(2);
    if (c.requestedBefore) record.requested.Set(2);
    UnitActivationManager::ApplyToRecord(record, 2, c.type);
    EXPECT_EQ(record.active.Test(2), c.activeAfter) << GetPartCommandName(c.type);
    EXPECT_EQ(record.requested.Test(2), c.requestedAfter) << GetPartCommandName(c.type);
    // `loaded` reports what has arrived, so commands must never write it.
    EXPECT_EQ(record.loaded, PartMask{});
  }
}

// Part p uses bit p + 1, so the default part, -1, gets bit 0. The highest part lands on the top
// bit of word 3, bit 127, which makes it part 126. Setting -2 or 127 has no effect, as the exact
// values of the words show.
TEST(PartMaskTest, DefaultPartIsBitZeroAndOutOfRangePartsNeverFit) {
  PartMask mask;
  mask.Set(kDefaultPart);
  mask.Set(kHighestPart);
  mask.Set(kHighestPart + 1);
  mask.Set(-2);
  EXPECT_EQ(mask.words[0], 1u);
  EXPECT_EQ(mask.words[3], 0x80000000u);
  EXPECT_FALSE(mask.Test(kHighestPart + 1));
}

TEST_F(UnitActivationTest, ActivatingAPartOfAUnitNeverRegisteredWaitsForItsFirstRegistration) {
  manager_->ActivatePart(kUnitId, 3);
  // There is no registered unit to act on, so the command is kept. Registration will use it up.
  EXPECT_EQ(manager_->PendingCommandCount(), 1u);

  StreamUnit& unit = ArriveUnit();
  manager_->RegisterUnit(unit, false);
  EXPECT_EQ(manager_->PendingCommandCount(), 0u);
  EXPECT_TRUE(IsUnitPartActive(unit, kDefaultPart));
  EXPECT_TRUE(IsUnitPartActive(unit, 3));
  EXPECT_TRUE(IsUnitPartRequested(unit, 3));
  EXPECT_FALSE(IsUnitPartActive(unit, 2));
  // Registration loads what the record requests before it activates what it has active.
  EXPECT_EQ(services_.Of(3), (std::vector<std::string>{"RequestFile(3)", "RequestObjects(3)", "CancelUnload(3)",
                                                       "Show+lights(3)", "Start(3)"}));
  // A part that is neither requested nor active is still hidden once, without its lights, so
  // nothing of it shows when the unit arrives.
  EXPECT_EQ(services_.Of(2), (std::vector<std::string>{"Hide(2)"}));
  EXPECT_NE(unit.state & StreamUnit::kAwaitingBirthPass, 0);
}

TEST_F(UnitActivationTest, FirstRegistrationTakesTheSettingsFlagsAndTheDefaultPartFileIsNeverRequested) {
  services_.initiallyActive = 1;
  services_.initiallyRequested = 4;
  StreamUnit& unit = ArriveUnit();
  manager_->RegisterUnit(unit, false);
  EXPECT_TRUE(IsUnitPartActive(unit, 1));
  EXPECT_TRUE(IsUnitPartRequested(unit, 4));
  EXPECT_FALSE(IsUnitPartActive(unit, 4));
  // The default part asks for its objects but for no file.
  EXPECT_EQ(services_.Of(kDefaultPart).front(), "RequestObjects(-1)");
  for (const std::string& entry : services_.Of(kDefaultPart)) EXPECT_NE(entry, "RequestFile(-1)");
  // Requested but not active: the data is fetched, yet the part is hidden and never started.
  EXPECT_EQ(services_.Of(4), (std::vector<std::string>{"RequestFile(4)", "RequestObjects(4)", "Hide(4)"}));
}

TEST_F(UnitActivationTest, ARegisteredUnitAwayChangesItsRecordAtOnce) {
  StreamUnit& unit = ArriveUnit();
  manager_->RegisterUnit(unit, false);
  LeaveUnit(unit);
  // The record is still there after the unit has left, so the command changes it directly. Nothing
  // has to wait, unlike for a unit that was never registered.
  manager_->ActivatePart(kUnitId, 2);
  EXPECT_EQ(manager_->PendingCommandCount(), 0u);
  EXPECT_TRUE(manager_->FindUnitRecord(kUnitId)->active.Test(2));

  services_.log.clear();
  StreamUnit& again = ArriveUnit();
  manager_->RegisterUnit(again, false);
  EXPECT_TRUE(IsUnitPartActive(again, 2));
  EXPECT_EQ(services_.Of(2).size(), 5u);  // requested and activated like a first time
}

TEST_F(UnitActivationTest, CommandsToALoadedUnitRunAtTheNextFrameInOrder) {
  StreamUnit& unit = ArriveUnit();
  manager_->RegisterUnit(unit, false);
  services_.log.clear();
  manager_->LoadPart(kUnitId, 1);
  manager_->ActivatePart(kUnitId, 2);
  manager_->HidePart(kUnitId, 2);
  // For a loaded unit the commands are only queued. Callers see no effect before the frame's
  // commands are processed.
  EXPECT_TRUE(services_.log.empty());
  EXPECT_EQ(manager_->FrameCommandCount(), 3u);

  manager_->ProcessFrameCommands();
  EXPECT_EQ(manager_->FrameCommandCount(), 0u);
  // Loading alone does not report "Changed"; activating and hiding do, once each. Here the part is
  // shown before its data is requested, whereas registration requests first. The hide that follows
  // in the same frame does not cancel the activation: both run in full.
  EXPECT_EQ(services_.log, (std::vector<std::string>{
                               "RequestFile(1)", "RequestObjects(1)",                                     // Load 1
                               "CancelUnload(2)", "Show+lights(2)", "RequestFile(2)", "RequestObjects(2)",  // Activate 2
                               "Start(2)", "Changed",
                               "Stop(2)", "Hide+lights(2)", "BeginUnload(2)", "Changed",  // Hide 2
                           }));
  // Processing commands makes the IMF jobs skip a number of runs.
  EXPECT_EQ(GetImfJobs().SkipCount(), kImfRunsSkippedAfterCommands);
  EXPECT_TRUE(IsUnitPartRequested(unit, 2));
  EXPECT_FALSE(IsUnitPartActive(unit, 2));
}

TEST_F(UnitActivationTest, UnloadLeavesAnActivePartAndDeactivateReleasesIt) {
  StreamUnit& unit = ArriveUnit();
  manager_->RegisterUnit(unit, false);
  manager_->SetPartActive(unit, 3, true, false);
  // The part is active, so the unload is ignored and the data stays requested.
  manager_->UnloadUnitPart(unit, 3, false);
  EXPECT_TRUE(IsUnitPartRequested(unit, 3));

  services_.log.clear();
  // The last argument tells hiding from deactivating. With false the part also gives up its data,
  // so the log has `ReleaseData` and `ReleaseObjects`, which hiding leaves out.
  manager_->SetPartActive(unit, 3, false, false);
  EXPECT_FALSE(IsUnitPartRequested(unit, 3));
  EXPECT_EQ(services_.log, (std::vector<std::string>{"Stop(3)", "ReleaseData(3)",
                                                     "CancelUnload(3)", "ReleaseObjects(3)", "Hide+lights(3)",
                                                     "BeginUnload(3)", "Changed"}));
}

TEST_F(UnitActivationTest, HideKeepsThePartLoadedSoActivatingAgainRequestsNothing) {
  StreamUnit& unit = ArriveUnit();
  manager_->RegisterUnit(unit, false);
  manager_->SetPartActive(unit, 1, true, false);
  // The arrival of the file has to be reported. Without the loaded bit the second activation would
  // request the part again.
  manager_->OnUnitPartLoaded(unit, 1);
  manager_->SetPartActive(unit, 1, false, true);
  EXPECT_TRUE(IsUnitPartLoaded(unit, 1));

  services_.log.clear();
  manager_->SetPartActive(unit, 1, true, false);
  // No `RequestFile` or `RequestObjects`: both were spared because the part is loaded and still
  // requested.
  EXPECT_EQ(services_.log,
            (std::vector<std::string>{"CancelUnload(1)", "Show+lights(1)", "Start(1)", "Changed"}));
}

TEST_F(UnitActivationTest, AUnitLoadedAgainGetsBackItsRequestedAndActiveParts) {
  StreamUnit& unit = ArriveUnit();
  manager_->RegisterUnit(unit, false);
  manager_->SetPartActive(unit, 2, true, false);
  manager_->LoadUnitPart(unit, 4);
  // Leaving releases the unit's parts, but the record must keep their requested and active bits,
  // since the next registration starts from it.
  LeaveUnit(unit);
  const UnitPartRecord* record = manager_->FindUnitRecord(kUnitId);
  EXPECT_TRUE(record->requested.Test(2) && record->requested.Test(4) && record->active.Test(2));

  StreamUnit& again = ArriveUnit();
  manager_->RegisterUnit(again, false);
  EXPECT_TRUE(IsUnitPartActive(again, 2));
  EXPECT_TRUE(IsUnitPartRequested(again, 4));
  EXPECT_FALSE(IsUnitPartActive(again, 4));
}

TEST_F(UnitActivationTest, PartsBeyondTheMasksAndA129thUnitAreRefused) {
  // One past each end of the masks. The check comes before a record is made, so the refused calls
  // leave neither a command nor a record.
  manager_->ActivatePart(kUnitId, kHighestPart + 1);
  manager_->LoadPart(kUnitId, -2);
  EXPECT_EQ(manager_->PendingCommandCount(), 0u);
  EXPECT_EQ(manager_->RecordCount(), 0u);

  // Each new unit id takes a record even though the unit is not loaded. Ids from 1000 on stay
  // clear of `kUnitId`, which is tried last, when the table is full.
  for (int32_t id = 0; id < static_cast<int32_t>(UnitActivationManager::kMaxRecords); ++id) {
    manager_->LoadPart(1000 + id, 0);
  }
  EXPECT_EQ(manager_->RecordCount(), UnitActivationManager::kMaxRecords);
  manager_->LoadPart(kUnitId, 0);
  EXPECT_EQ(manager_->RecordCount(), UnitActivationManager::kMaxRecords);
  // The refused unit's command was not kept either. A command without a record would have nothing
  // to apply to.
  EXPECT_EQ(manager_->PendingCommandCount(), UnitActivationManager::kMaxRecords);
  EXPECT_EQ(manager_->FindUnitRecord(kUnitId), nullptr);

  StreamUnit& unit = ArriveUnit();
  manager_->RegisterUnit(unit, false);  // no record: the unit keeps no masks
  EXPECT_FALSE(IsUnitPartActive(unit, kDefaultPart));
}

TEST_F(UnitActivationTest, WaitsRunTheWaitStepUntilTheUnitAndItsObjectsAreIn) {
  StreamUnit& unit = ArriveUnit(StreamUnit::kLoading);
  manager_->QueuePartWait(kUnitId, kDefaultPart, false);
  manager_->QueuePartWait(kUnitId, 3, false);  // never requested
  // Neither this wait nor the one for part 3 can ever be met. They have to be dropped and reported
  // as not satisfied, or the loop of wait steps would not end.
  manager_->QueuePartWait(kUnitId + 1, 0, false);  // not in use
  // The unit registers as it arrives; the wait steps see it loaded after two passes.
  manager_->RegisterUnit(unit, false);
  services_.log.clear();
  services_.loadingPassesLeft = 2;
  services_.objectPassesLeft = 3;
  manager_->ProcessPartWaits();

  // Two steps until the unit is loaded, then three until its objects are: 2 + 3 = 5. The two
  // hopeless waits add none.
  EXPECT_EQ(services_.waitSteps, 5);
  // The sound is paused once for the whole pass and resumed at its end, not once for each wait.
  EXPECT_EQ(services_.log, (std::vector<std::string>{"PauseSound", "EndResume"}));
  EXPECT_TRUE(manager_->WasPartWaitSatisfied(kUnitId, kDefaultPart, false));
  EXPECT_FALSE(manager_->WasPartWaitSatisfied(kUnitId, 3, false));
  EXPECT_FALSE(manager_->WasPartWaitSatisfied(kUnitId + 1, 0, false));
  EXPECT_FALSE(manager_->WasPartWaitSatisfied(kUnitId, 7, true));  // no all-parts wait was queued

  manager_->QueuePartWait(kUnitId, 0, true);
  manager_->ProcessPartWaits();
  // Queued with part 0 and asked for with part 7: for a wait on all parts the part number does not
  // matter.
  EXPECT_TRUE(manager_->WasPartWaitSatisfied(kUnitId, 7, true));
  EXPECT_FALSE(manager_->WasPartWaitSatisfied(kUnitId, kDefaultPart, false));  // results of the last pass only
}

TEST_F(UnitActivationTest, ASaveWrittenWithFrameCommandsQueuedHoldsTheirEffect) {
  manager_->ActivatePart(kUnitId + 1, 6);  // a unit never registered: a pending command
  StreamUnit& unit = ArriveUnit();
  manager_->RegisterUnit(unit, false);
  // Left in the frame queue on purpose: it has not been processed when the state is written.
  manager_->ActivatePart(kUnitId, 2);
  manager_->OnUnitPartLoaded(unit, 0);

  std::vector<uint8_t> section(manager_->GetStateSize());
  // The fixed part takes 3088 bytes and each record 60. There are two records, because the pending
  // command for the unit that never registered made one as well.
  EXPECT_EQ(section.size(), 3088u + 60u * 2);
  ASSERT_TRUE(manager_->WriteState(section.data(), static_cast<uint32_t>(section.size())));
  // One byte short is refused; a partly written section is not accepted as a success.
  EXPECT_FALSE(manager_->WriteState(section.data(), static_cast<uint32_t>(section.size() - 1)));

  // Read back into a fresh session where the unit is loaded with part 1 loaded.
  manager_->Reset();
  StreamUnit& loaded = ArriveUnit();
  manager_->RegisterUnit(loaded, false);
  manager_->OnUnitPartLoaded(loaded, 1);
  ASSERT_TRUE(manager_->ReadState(section.data(), static_cast<uint32_t>(section.size())));
  EXPECT_EQ(manager_->PendingCommandCount(), 1u);
  // The activation of part 2 does not come back as a command. Writing has already worked it into
  // the saved record, which is why the record below has part 2 active.
  EXPECT_EQ(manager_->FrameCommandCount(), 0u);
  const UnitPartRecord* record = manager_->FindUnitRecord(kUnitId);
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->active.Test(2) && record->requested.Test(2));
  // The loaded bits describe data in memory now, so they come from the running session. Part 0,
  // loaded when the state was written, must not be taken for loaded here.
  EXPECT_TRUE(record->loaded.Test(1));   // this session's loaded parts
  EXPECT_FALSE(record->loaded.Test(0));  // not the saved session's

  services_.log.clear();
  // Passing true registers a unit again after a restore, and the masks just read take effect. The
  // five steps for part 2 are those of a first activation.
  manager_->RegisterUnit(loaded, true);
  EXPECT_TRUE(IsUnitPartActive(loaded, 2));
  EXPECT_EQ(services_.Of(2).size(), 5u);
}

// The restore's last activation step, through the least world layer and the game's manager:
// a loaded unit the restore did not register again (it left meanwhile) must not take the
// save's masks when it is released later; nothing else of the manager changes.
TEST_F(UnitActivationTest, TheEndOfARestoreForgetsTheSavedRecordsAndNothingElse) {
  // The process-wide manager is used here because the world layer works on that one and not on the
  // fixture's.
  UnitActivationManager& parts = GetUnitActivationManager();
  parts.Reset();
  StreamUnit& harbour = ArriveUnit();
  StreamUnit& cliffs = GetStreamUnits()[1];
  // A copy of the harbour's slot. Only the id differs, and that is what the manager goes by.
  cliffs = harbour;
  cliffs.unitId = kUnitId + 1;
  parts.RegisterUnit(harbour, false);
  parts.RegisterUnit(cliffs, false);
  // Active when the state is written, so the saved record says so. The end of the test depends on
  // this bit.
  parts.SetPartActive(cliffs, 2, true, false);
  std::vector<uint8_t> section(parts.GetStateSize());
  ASSERT_TRUE(parts.WriteState(section.data(), static_cast<uint32_t>(section.size())));

  ASSERT_TRUE(parts.ReadState(section.data(), static_cast<uint32_t>(section.size())));
  LeastWorldLayer world;
  world.ActivateUnit(harbour);  // the restore's loop; cliffs is not taken again
  parts.ActivatePart(kUnitId + 7, 1);  // state that must stay: a pending command,
  parts.ActivatePart(kUnitId, 3);      // a frame command,
  parts.AddPartSpawn(nullptr, kUnitId, 3);  // a spawn
  parts.QueuePartWait(kUnitId, kDefaultPart, false);  // and a wait result
  parts.ProcessPartWaits();
  // Taken after all the state that must survive is in place. Comparing whole sections also catches
  // changes that the counts below would not show.
  std::vector<uint8_t> before(parts.GetStateSize());
  ASSERT_TRUE(parts.WriteState(before.data(), static_cast<uint32_t>(before.size())));

  world.ClearUnitActivationCounter();

  std::vector<uint8_t> after(parts.GetStateSize());
  ASSERT_TRUE(parts.WriteState(after.data(), static_cast<uint32_t>(after.size())));
  // Equal byte for byte: the saved records that are forgotten were not part of what gets written.
  EXPECT_EQ(after, before);
  EXPECT_EQ(parts.PendingCommandCount(), 1u);
  EXPECT_EQ(parts.FrameCommandCount(), 1u);
  EXPECT_EQ(parts.SpawnCount(), 1u);
  EXPECT_TRUE(parts.WasPartWaitSatisfied(kUnitId, kDefaultPart, false));

  // Its part 2 is deactivated after the restore; released now, it keeps that record.
  parts.DeactivatePart(kUnitId + 1, 2);
  // Runs both queued commands, the harbour's activation of part 3 and the cliffs' deactivation of
  // part 2.
  parts.ProcessFrameCommands();
  parts.ReleaseUnit(cliffs);
  const UnitPartRecord* record = parts.FindUnitRecord(kUnitId + 1);
  ASSERT_NE(record, nullptr);
  // The unit points at the mask inside its record and holds no copy. Comparing addresses therefore
  // tells the live record from the save's.
  EXPECT_EQ(cliffs.activeParts, &record->active) << "the save's record would still have part 2 active";
  EXPECT_FALSE(IsUnitPartActive(cliffs, 2));
  // The fixture resets only its own manager, so the shared one is cleared here.
  parts.Reset();
}

TEST_F(UnitActivationTest, ASectionWhoseCountsDoNotFitIsRefusedWhole) {
  manager_->ActivatePart(kUnitId, 1);
  // Room for three records more than were written, so that a claimed count can go past the end by
  // exactly one.
  std::vector<uint8_t> good(manager_->GetStateSize() + 60 * 3);
  ASSERT_TRUE(manager_->WriteState(good.data(), static_cast<uint32_t>(good.size())));
  struct Case {
    const char* what;
    uint32_t pendingCount, recordCount, size;
  };
  // Each case breaks one limit. For 129 records the size really fits, so only the count is at
  // fault. Four records would need 3088 + 240 = 3328 bytes, and 3268 are given. A size of 3000
  // ends before the record count at byte 3084.
  const Case cases[] = {
      {"257 commands", 257, 1, static_cast<uint32_t>(good.size())},
      {"129 records", 1, 129, 3088 + 60 * 129},
      {"records past the end", 1, 4, 3088 + 60 * 3},
      {"no room for the counts", 1, 1, 3000},
  };
  for (const Case& c : cases) {
    // At least as long as the good section, because the two counts are written into it even when
    // the size passed to the reader is only 3000.
    std::vector<uint8_t> section(std::max<size_t>(c.size, good.size()));
    std::memcpy(section.data(), good.data(), good.size());
    std::memcpy(section.data() + 8, &c.pendingCount, 4);
    std::memcpy(section.data() + 3084, &c.recordCount, 4);
    // A refusal must come before anything is replaced. If the counts were checked while reading,
    // this command or its record would already be gone.
    manager_->ActivatePart(kUnitId + 2, 0);  // state that must survive a refusal
    const uint32_t pending = manager_->PendingCommandCount();
    EXPECT_FALSE(manager_->ReadState(section.data(), c.size)) << c.what;
    EXPECT_EQ(manager_->PendingCommandCount(), pending) << c.what;
    EXPECT_NE(manager_->FindUnitRecord(kUnitId + 2), nullptr) << c.what;
  }
}

TEST_F(UnitActivationTest, APartGoingAwayRemovesItsSpawnedInstancesAndALeavingUnitForgetsItsOwn) {
  ::test::InstanceWorld world;
  Instance& lantern = world.Add(501);
  Instance& cart = world.Add(502);
  Instance& dog = world.Add(503);
  Instance& boat = world.Add(504);
  StreamUnit& unit = ArriveUnit();
  manager_->RegisterUnit(unit, false);
  manager_->SetPartActive(unit, 2, true, false);
  manager_->AddPartSpawn(&lantern, kUnitId, 2);
  manager_->AddPartSpawn(&cart, kUnitId, 3);
  // An entry without an instance takes a place in the table as well and has to be passed over
  // without harm.
  manager_->AddPartSpawn(nullptr, kUnitId, 2);
  manager_->AddPartSpawn(&dog, kUnitId + 1, 2);
  manager_->AddPartSpawn(&boat, kUnitId, 2);
  services_.log.clear();
  // This is a hide, which keeps the part's data, and still the spawned instances go.
  manager_->SetPartActive(unit, 2, false, true);
  EXPECT_TRUE(lantern.IsDying());
  EXPECT_TRUE(boat.IsDying());
  EXPECT_FALSE(cart.IsDying());
  EXPECT_FALSE(dog.IsDying()) << "another unit's part 2";
  // Five entries were added. The lantern, the empty entry and the boat were part 2's, which leaves
  // the cart and the dog.
  EXPECT_EQ(manager_->SpawnCount(), 2u);
  // The removals are reported before the part is stopped.
  EXPECT_EQ(services_.log.front(), "SpawnRemoved:501");
  manager_->ReleaseUnit(unit);
  EXPECT_EQ(manager_->SpawnCount(), 1u) << "the unit's entries are forgotten";
  EXPECT_FALSE(cart.IsDying()) << "its instances stay";
  EXPECT_EQ(manager_->Spawn(0).unitId, kUnitId + 1);
  // The dog's entry already fills one place, so the table overflows by six.
  for (uint32_t i = 0; i < UnitActivationManager::kMaxSpawns + 5; ++i) manager_->AddPartSpawn(nullptr, kUnitId, 1);
  EXPECT_EQ(manager_->SpawnCount(), UnitActivationManager::kMaxSpawns) << "a full table drops new entries";
  // The instances go before the local `world` is destroyed.
  RemoveAllInstances();
}

TEST_F(UnitActivationTest, IMFModelsListedDuringABatchAreRefreshedOnceAtItsEnd) {
  // Loaded-model records (kind, queued byte) and the IMF records naming them, in low memory.
  std::vector<uint32_t> models = {2, 0, 3, 0, 2, 0};
  std::vector<UnitImfRecord> records(3);
  for (uint32_t i = 0; i < 3; ++i) {
    std::memset(&records[i], 0, sizeof(UnitImfRecord));
    records[i].part = static_cast<int32_t>(i);
    // Each record points at its own pair of words. The queued byte that the manager sets is in the
    // second of them, index `i * 2 + 1`.
    records[i].loadedModel = &models[i * 2];
  }
  records[2].flags = 1;  // inactive: not refreshed, but no longer listed
  StreamUnit& unit = ArriveUnit();
  manager_->QueueImfModelLoad(records[0], unit);
  EXPECT_EQ(models[1], 0u) << "outside a batch nothing is listed";
  manager_->RegisterUnit(unit, false);
  // Runs inside `StartPart`, and so inside the batch that `ProcessFrameCommands` opens. That is
  // the only time when models are listed.
  services_.onStart = [&] {
    for (UnitImfRecord& record : records) manager_->QueueImfModelLoad(record, unit);
    manager_->QueueImfModelLoad(records[0], unit);  // listed once
  };
  services_.log.clear();
  manager_->ActivatePart(kUnitId, 1);
  manager_->ProcessFrameCommands();
  // The last two entries, because the refreshes follow all the batch's other steps. The model of
  // kind 2 is refreshed and that of kind 3 is set up. Record 0 was queued twice but appears once,
  // and the inactive record 2 does not appear.
  const std::vector<std::string> refreshed = {services_.log.end() - 2, services_.log.end()};
  EXPECT_EQ(refreshed, (std::vector<std::string>{"Refresh(0)", "SetUp(1)"}));
  EXPECT_EQ(GetImfJobs().SkipCount(), kImfRunsSkippedAfterCommands);
  // Includes the skipped record's byte. Left set, it would keep that model from being listed in a
  // later batch.
  EXPECT_EQ(models[1] | models[3] | models[5], 0u) << "every queued byte cleared";
}

TEST_F(UnitActivationTest, PartsQueueTheirImfJobsOnceActiveAndLoadedAndTheirReleaseDropsThem) {
  ::test::ImfListUnit imf(0, kUnitId, {{.part = -1}, {.part = 1}, {.part = 2}, {.part = 3}}, false);
  StreamUnit& unit = imf.Unit();
  ImfJobs& jobs = GetImfJobs();
  manager_->RegisterUnit(unit, false);  // the default part is active and loaded
  // Only the default part's job. Parts 1 to 3 have IMF records too, but are not active yet.
  ASSERT_EQ(jobs.PendingCount(), 1u);
  EXPECT_EQ(jobs.Job(0).part, -1);

  manager_->SetPartActive(unit, 1, true, false);  // its file has not arrived
  EXPECT_EQ(jobs.PendingCount(), 1u);
  // Active and loaded are both needed, in either order. Here the file comes last and its arrival
  // queues the job; for part 2 below the activation comes last.
  manager_->OnUnitPartLoaded(unit, 1);
  ASSERT_EQ(jobs.PendingCount(), 2u);
  EXPECT_EQ(jobs.Job(1).part, 1);
  manager_->OnUnitPartLoaded(unit, 2);  // not active
  EXPECT_EQ(jobs.PendingCount(), 2u);
  manager_->SetPartActive(unit, 2, true, false);  // already loaded: queued at once
  ASSERT_EQ(jobs.PendingCount(), 3u);
  EXPECT_EQ(jobs.Job(2).part, 2);
  manager_->OnUnitPartLoaded(unit, 4);  // active, loaded, but no IMF records
  EXPECT_EQ(jobs.PendingCount(), 3u);

  manager_->SetPartActive(unit, 1, false, false);  // its unload aborts only its own job
  EXPECT_EQ(jobs.PendingCount(), 2u);
  // The aborted job keeps its place in the list and is only marked as done, so the job of part 2
  // is still at index 2.
  EXPECT_EQ(jobs.Job(1).state, ImfJob::kDone);
  EXPECT_NE(jobs.Job(2).state, ImfJob::kDone);
  manager_->ReleaseUnit(unit);  // a forced unload: nothing of the unit stays queued
  EXPECT_EQ(jobs.PendingCount(), 0u);
}

}  // namespace
}  // namespace zyn
