#include "game/shell/level/LevelUnitBirths.h"

#include "engine/core/log/Log.h"
#include "engine/instance/lifecycle/BirthQueues.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/TimeBudget.h"
#include "engine/instance/units/UnitData.h"
#include "engine/world/markup/MarkupManager.h"
#include "engine/world/markup/MarkupVolumeIndex.h"
#include "engine/world/units/UnitBirthPass.h"
#include "game/components/SkinOverlay.h"
#include "game/components/families/GameInstanceSetup.h"

namespace zyn {

namespace {

// Passes before a level gives up on objects that never arrive (their births stay queued).
constexpr int kMaxLevelBirthPasses = 10000;
constexpr uint32_t kNoBudget = 0;

}  // namespace

void BirthLevelUnitIntros(const StreamUnit& unit) {
  TakeInstancesSetUp();  // counts the births of this unit only
  RunUnitBirthPasses(TimeBudget(kNoBudget));
  for (int pass = 0; pass < kMaxLevelBirthPasses && GetPendingBirthCount() != 0; ++pass) {
    const bool loading = PumpResourceLoading();
    RunUnitBirthPasses(TimeBudget(kNoBudget));
    if (!loading) break;
  }
  const UnitContents* contents = unit.unitData != nullptr ? unit.unitData->contents.Get() : nullptr;
  const uint32_t intros = contents != nullptr ? contents->introCount : 0;
  uint32_t born = 0;
  for (uint32_t i = 0; i < intros; ++i) {
    const IntroRecord* intro = contents->intros.Get()[i].Get();
    if (intro != nullptr && FindInstanceByIntroID(intro->uniqueId) != nullptr) ++born;
  }
  Log("[Level] Unit %s: %u intros, %u instances born, %u instances set up, %u skin overlays listed", unit.name,
      intros, born, TakeInstancesSetUp(), SkinOverlayCount());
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
