/*
 * Ties a replicated component to its game component through the owner instance, which is looked up
 * again at each use. Binding, orphan deletion and the debug text all build on that lookup or on
 * this station's mastership.
 */
#include "game/net/components/NetComponent.h"

#include "engine/instance/componentcore/SavableComponent.h"
#include "game/net/components/ComponentOwner.h"
#include "game/net/instances/NetInstance.h"
#include "game/net/objects/NetDebugger.h"
#include "game/net/session/NetManagerBase.h"
#include "net/objects/DOOperations.h"

namespace zyn {

Instance* NetComponent::GetOwnerInstance() const {
  const NetInstance* owner = FindOwnerInstance(*this);
  return owner != nullptr ? owner->GetGameInstance() : nullptr;
}

bool NetComponent::BindToGameComponent() {
  // The lookup comes before any change, so a failed binding leaves nothing half done and can be
  // tried again.
  ISavableComponent* component = FindGameComponent();
  if (component == nullptr) return false;
  component->netHandle = PeekHandle().GetValue();
  NetObject::Initialize();
  return true;
}

void NetComponent::DeleteWhenOrphaned(Corvane::DOOperation& operation) {
  // Other operations, and stations that are not the master, leave the twin alone.
  if (operation.GetID() != Corvane::kOpChangeMasterStation || !IsADuplicationMaster()) return;
  if (FindGameComponent() == nullptr) DeleteIfMaster();  // last: the deletion may end this object
}

void NetComponent::AppendDataSetLine(const char* name, uint32_t updates) {
  NetManagerBase* manager = NetManagerBase::GetInstance();
  NetDebugger* debugger = manager != nullptr ? manager->GetNetDebugger() : nullptr;
  // Without a manager or a debugger the line is silently dropped.
  if (debugger != nullptr && IsSettledMaster()) AppendNetDebugText(debugger->text, "\n    %s(%u)", name, updates);
}

void NetComponent::DebugDumpDataSets() {
  AppendDataSetLine("m_ComponentOwner", m_ComponentOwner.Statistics().GetUpdateTotal());
}

}  // namespace zyn
