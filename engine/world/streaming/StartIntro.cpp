/*
 * Resolves a unit's start placement in two steps, first by unique id from the saved point and then
 * by index from the unit's variable record. It only reads the unit's loaded data, and a missing
 * contents block, intro list or variable record ends in a null result.
 */
#include "engine/world/streaming/StartIntro.h"

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitVariables.h"

namespace zyn {

const IntroRecord* ChooseStartIntro(const StreamUnit& unit, const SavedStartPoint* saved) {
  const UnitData* data = unit.unitData;
  const UnitContents* contents = data != nullptr ? data->contents.Get() : nullptr;
  if (contents == nullptr || contents->intros.Get() == nullptr) return nullptr;
  const Ptr32<IntroRecord>* intros = contents->intros.Get();
  if (saved != nullptr && saved->unitId == unit.unitId) {
    // A miss falls through to the default: saved {5, 900} on a unit 5 without intro 900 still
    // yields unit 5's default start.
    for (uint32_t i = 0; i < contents->introCount; ++i) {
      const IntroRecord* intro = intros[i].Get();
      if (intro != nullptr && intro->uniqueId == saved->introId) return intro;
    }
  }
  const UnitSettings* settings = data->settings.Get();
  const UnitVariableRecord* variables = settings != nullptr ? settings->variables.Get() : nullptr;
  if (variables == nullptr || variables->startIntroIndex == kNoDefaultStartIntro) return nullptr;
  // The index comes with the unit's data: one beyond the list names nothing.
  if (variables->startIntroIndex >= contents->introCount) return nullptr;
  return intros[variables->startIntroIndex].Get();
}

}  // namespace zyn
