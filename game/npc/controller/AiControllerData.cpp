/*
 * Checks a controller definition against the bounds of its loaded section and registers that check
 * under the definition's component key. The tests go from the record to what it points to and stop
 * at the first failure, since the inner pointers can be read only once the record is known to fit.
 */
#include "game/npc/controller/AiControllerData.h"

#include "engine/instance/componentcore/ComponentDefinitionHooks.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/script/values/ScriptInitialValue.h"
#include "game/components/inventory/LoadedDataChecks.h"
#include "game/npc/goap/GoapSettings.h"

namespace {

bool ScriptValuesFit(const zyn::InitialValueTable* table, const void* section, size_t size) {
  if (table == nullptr) return true;
  // The table itself is tested before its count is read; the short-circuit keeps a table outside
  // the section from being dereferenced.
  return zyn::ElementsInsideSection(table, 1, section, size) &&
         zyn::LoadedListFits(table->Entries(), table->count, section, size);
}

}  // namespace

bool CheckAiControllerData(const AiControllerData* data, const void* section, size_t size, const char** why) {
  if (data == nullptr || !zyn::ElementsInsideSection(data, 1, section, size))
    return zyn::RefuseLoaded(why, "AI controller data: the record lies outside the section");
  // Null settings pass. On failure `why` is left as CheckGoapSettings set it, so the more precise
  // reason reaches the caller.
  if (data->settings.Get() != nullptr && !CheckGoapSettings(data->settings.Get(), section, size, why)) return false;
  if (!ScriptValuesFit(data->scriptValues.Get(), section, size))
    return zyn::RefuseLoaded(why, "AI controller data: the script values lie outside the section");
  return true;
}

void InstallAiControllerDataHooks() {
  constexpr zyn::ComponentDefinitionHooks::FitsFn kFits = [](const void* definition, const void* section,
                                                             uint32_t size, const char** why) {
    return CheckAiControllerData(static_cast<const AiControllerData*>(definition), section, size, why);
  };
  zyn::RegisterComponentDefinitionHooks({zyn::ComponentKey(kAiControllerDataName), kFits, nullptr, nullptr});
}
