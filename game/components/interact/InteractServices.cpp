#include "game/components/interact/InteractServices.h"

#include "engine/core/Ptr32.h"
#include "engine/core/events/EventWorld.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/ReferenceValues.h"
#include "engine/script/natives/instances/InstanceMethods.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/values/ScriptValue.h"
#include "game/components/interact/LootData.h"

namespace zyn {

namespace interact_services {

/// The instance script's methods for the interact events, in the order of InteractScriptEvent:
/// interact check, advertise query, prompt show and hide, volume entry and exit, start, end,
/// advertisement start and end.
constexpr uint32_t kScriptMethods[] = {137, 140, 135, 136, 133, 134, 131, 132, 138, 139};
static_assert(sizeof kScriptMethods / sizeof kScriptMethods[0] ==
              static_cast<uint32_t>(InteractScriptEvent::kAdvertiseEnd) + 1);

}  // namespace interact_services

bool DefaultInteractServices::HasScript(const Instance& instance) { return ScriptObjectOfInstance(&instance) != nullptr; }

void DefaultInteractServices::CallScript(Instance& scriptOwner, InteractScriptEvent event, Instance& user,
                                         const char* profile) {
  ScriptObject* object = ScriptObjectOfInstance(&scriptOwner);
  if (object == nullptr) return;
  // Both arguments live in script memory: the script takes them by address.
  auto* reference = static_cast<InstanceRefValue*>(ScriptAlloc(sizeof(InstanceRefValue)));
  if (reference == nullptr) return;
  *reference = InstanceRefValue{static_cast<int32_t>(IntroIdOfInstance(&user)), 0};
  char* name = CopyScriptString(profile != nullptr ? profile : "");
  const uint32_t arguments[2] = {Ptr32<InstanceRefValue>(reference).Word(), Ptr32<char>(name).Word()};
  CallInstanceMethod(object, interact_services::kScriptMethods[static_cast<uint32_t>(event)], 2, arguments);
  ScriptFree(name);
  ScriptFree(reference);
}

uint32_t DefaultInteractServices::TakeRegionItem(Instance&, bool) { return kLootNoneKey; }

ServiceSlot<InteractServices>& InteractServicesSlot() {
  static DefaultInteractServices services;
  static ServiceSlot<InteractServices> slot(services);
  return slot;
}

}  // namespace zyn
