/*
 * Flags the intros whose objects must not be requested with a unit's parts, in a single walk
 * guarded by a mark in the unit's runtime.
 */
#include "engine/world/units/UnitPartObjects.h"

#include "engine/instance/lifecycle/BirthQueues.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitRuntime.h"
#include "engine/world/GameGlobalData.h"
#include "engine/world/units/UnitRelocationHooks.h"

namespace zyn {

void MarkNeverRequestedIntros(StreamUnit& unit) {
  UnitRuntime* runtime = unit.runtime;
  if (runtime == nullptr || runtime->objectsMarked != 0) return;
  // Set before the contents are looked at, so a unit without contents is not examined again
  // either.
  runtime->objectsMarked = 1;
  const UnitContents* contents = unit.unitData != nullptr ? unit.unitData->contents.Get() : nullptr;
  if (contents == nullptr) return;
  const uint16_t player = UnitRelocationHooksSlot().Get().GetPlayerObjectId();
  const ObjectIdList& never = GetGlobalData().neverRequested;
  for (uint32_t i = 0; i < contents->introCount; ++i) {
    IntroRecord& intro = *contents->intros.Get()[i];
    const uint16_t object = intro.objectId;
    // Player id 0 stands for no player and matches nothing; object 0 is caught by the first test.
    if (object == 0 || (player != 0 && object == player) || never.Lists(object)) intro.introFlags |= kIntroNeverRequested;
  }
}

}  // namespace zyn
