#include "game/shell/scripts/InstanceResets.h"

#include <vector>

#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/lifecycle/IntroBirth.h"
#include "engine/script/execution/ScriptRunNesting.h"
#include "engine/script/natives/events/ScriptPrintLines.h"

namespace zyn {

namespace {

constexpr const char* kNoIntroMessage = "NsInstance::Reset failed, intro not found for ";

std::vector<InstanceHandle>& PendingResets() {
  static std::vector<InstanceHandle> pending;
  return pending;
}

void ResetNow(Instance& instance) {
  const IntroComponent* intro = GetIntroComponent(&instance);
  IntroRecord* record = intro != nullptr ? const_cast<IntroRecord*>(intro->placementRecord) : nullptr;
  if (record == nullptr) {
    // Without an intro there is nothing to birth again: the instance stays as it is.
    AppendLogLine(kNoIntroMessage, false);
    AppendLogLine(instance.GetObjectName() != nullptr ? instance.GetObjectName() : "", true);
    return;
  }
  const StreamComponent* stream = GetStreamComponent(&instance);
  const uint16_t unit = stream != nullptr ? stream->placementUnitId : 0;
  QueueInstanceRemoval(instance);
  RemoveInstance(instance, RemovalKind::kWithUnit, true);
  BirthIntroInstance(record, unit, true, nullptr);
}

}  // namespace

void ResetInstance(Instance& instance) {
  if (GetScriptRunNesting() != 0) {
    PendingResets().push_back(HandleOf(&instance));
    return;
  }
  ResetNow(instance);
}

void RunPendingInstanceResets() {
  // A reset's births may run scripts that ask for more: those wait for the next call.
  std::vector<InstanceHandle> pending;
  pending.swap(PendingResets());
  for (const InstanceHandle& handle : pending)
    if (Instance* instance = GetInstance(handle)) ResetNow(*instance);
}

}  // namespace zyn
