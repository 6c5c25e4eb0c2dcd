#include "game/shell/level/LevelUnitBirths.h"

#include <string>

#include "engine/core/log/Log.h"
#include "engine/instance/lifecycle/BirthQueues.h"
#include "engine/instance/lifecycle/IntroBirth.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/objects/ObjectList.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/TimeBudget.h"
#include "engine/instance/units/UnitData.h"
#include "engine/resource/ResolveLoader.h"
#include "engine/world/markup/MarkupManager.h"
#include "engine/world/markup/MarkupVolumeIndex.h"
#include "engine/world/units/UnitBirthPass.h"
#include "game/components/DynObj.h"
#include "game/components/families/GameInstanceSetup.h"
#include "platform/threads/Thread.h"

namespace zyn {

namespace {

constexpr uint32_t kNoBudget = 0;

// The world's loading and birth passes, for the unit being started.
class WorldBirthSteps final : public LevelBirthSteps {
 public:
  explicit WorldBirthSteps(const UnitContents* contents) : contents_(contents) {}
  bool PumpLoading() override { return PumpResourceLoading(); }
  void RunBirthPasses() override { RunUnitBirthPasses(TimeBudget(kNoBudget)); }
  uint32_t PendingBirths() override { return GetPendingBirthCount(); }
  // Between two files of one load the file system may be idle while the section loader still
  // has an object's file to read: an unborn intro whose object's file is known and unfinished
  // waits on it. Asked only when the file system is idle.
  const char* ArrivingObjectFile() override {
    if (contents_ == nullptr) return nullptr;
    uint32_t asked = 0;  // the last object asked about: placements come in runs of one object
    for (uint32_t i = 0; i < contents_->introCount; ++i) {
      const IntroRecord* intro = contents_->intros.Get()[i].Get();
      if (intro == nullptr || (intro->birthFlags & kIntroBorn) != 0 || intro->objectId == asked) continue;
      asked = intro->objectId;
      if (!FormObjectSectionPath(intro->objectId, path_, sizeof path_)) continue;
      const ResolveObject* file = FindResolveObject(path_);
      if (file != nullptr && !IsResolveLoadedWithDependencies(file)) return path_;
    }
    return nullptr;
  }

 private:
  const UnitContents* contents_;
  char path_[kObjectDataPathSize] = {};
};

constexpr double kMicrosecondsPerSecond = 1'000'000.0;

}  // namespace

bool RunLevelBirthLoop(LevelBirthSteps& steps, uint32_t stallMicroseconds) {
  steps.RunBirthPasses();
  TimeBudget stalled(stallMicroseconds);
  // The object file last named as awaited: a wait is named once, even when births between
  // its passes restart the budget, and a file named again only after another was awaited.
  std::string named;
  while (steps.PendingBirths() != 0) {
    const uint32_t before = steps.PendingBirths();
    const bool loading = steps.PumpLoading();
    steps.RunBirthPasses();
    const char* arriving = loading ? nullptr : steps.ArrivingObjectFile();
    if (!loading && arriving == nullptr) break;
    if (steps.PendingBirths() < before) {
      stalled = TimeBudget(stallMicroseconds);
      continue;
    }
    if (arriving != nullptr && named != arriving) {
      named = arriving;
      Log("[Level] Waiting for object file %s (%u births queued); the level starts without it if nothing is born "
          "for %.1f s",
          arriving, steps.PendingBirths(), stallMicroseconds / kMicrosecondsPerSecond);
    }
    if (stalled.IsUsedUp()) {
      // Named only when the file is still awaited as the budget runs out, not when a busy
      // file system used the budget up after it came.
      if (arriving != nullptr) Log("[Level] Object file %s did not arrive; the level starts without it", arriving);
      break;
    }
    // Nothing born this pass: give the file threads the processor rather than spin on it.
    platform::YieldThread();
  }
  return steps.PendingBirths() == 0;
}

void BirthLevelUnitIntros(const StreamUnit& unit) {
  TakeInstancesSetUp();  // counts the births of this unit only
  const UnitContents* contents = unit.unitData != nullptr ? unit.unitData->contents.Get() : nullptr;
  WorldBirthSteps steps(contents);
  if (!RunLevelBirthLoop(steps, kLevelBirthStallMicroseconds))
    Log("[Level] Unit %s: %u births still queued when the level starts", unit.name, GetPendingBirthCount());
  const uint32_t intros = contents != nullptr ? contents->introCount : 0;
  uint32_t born = 0;
  for (uint32_t i = 0; i < intros; ++i) {
    const IntroRecord* intro = contents->intros.Get()[i].Get();
    if (intro != nullptr && FindInstanceByIntroID(intro->uniqueId) != nullptr) ++born;
  }
  Log("[Level] Unit %s: %u intros, %u instances born, %u instances set up, %u skin overlays listed", unit.name,
      intros, born, TakeInstancesSetUp(), DynObj::LiveCount(DynObj::kSkinOverlay));
  uint32_t markups = 0;
  if (const MarkupManager* manager = GetMarkupManager()) {
    for (const Markup* markup = manager->WorldList().First(); markup != nullptr; markup = markup->next) {
      if (markup->unit == &unit) ++markups;
    }
  }
  Log("[Level] Unit %s: %u markups made, %u volumes in the markup tree", unit.name, markups,
      MarkupVolumeIndexSlot().Get().VolumeCount());
}

}  // namespace zyn
