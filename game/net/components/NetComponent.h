#pragma once
// The replicated counterpart of a game component, over the generated NetComponent: its one
// dataset names the replicated object of the instance that owns the component. Each twin
// finds its game component on that instance; its initialisation hands the component the
// twin's handle (or leaves the twin pending while either is missing), and a twin that became
// master after a host change deletes itself when its instance or component is gone here.
//
//   void Initialize() override { if (BindToGameComponent()) Apply(); }
//   void OnOperationEnd(Corvane::DOOperation& operation) override { DeleteWhenOrphaned(operation); }

#include <cstdint>

#include "game/net/generated/NetComponentBase_DO.h"

namespace Corvane {
class DOOperation;
}  // namespace Corvane

namespace zyn {

class Instance;
class ISavableComponent;

/// The host waits as long as it takes for a new twin's object id.
inline constexpr uint32_t kWaitForTwinObjectId = 0xFFFFFFFFu;

class NetComponent : public Corvane::_DO_NetComponent {
 public:
  NetComponent() { m_ComponentOwner.m_Handle = Corvane::DOHandle(); }

  /// The game instance bound to the replicated instance the owner dataset names; null when
  /// it names no live NetInstance or that has no instance.
  Instance* GetOwnerInstance() const;
  /// "\n    m_ComponentOwner(%d)" with the owner dataset's update count into the network
  /// debugger's text, on the settled master only.
  void DebugDumpDataSets() override;

 protected:
  /// The game component this twin mirrors on its owner instance; null while either is
  /// missing (the base mirrors none).
  virtual ISavableComponent* FindGameComponent() const { return nullptr; }
  /// The initialisation's binding: the game component takes this object's handle and the
  /// object is initialised; false (the object stays pending) while the owner instance or its
  /// game component is missing.
  bool BindToGameComponent();
  /// After a change of master that left this station the master, a twin whose instance or
  /// game component is gone here deletes itself from the session.
  void DeleteWhenOrphaned(Corvane::DOOperation& operation);
  /// "\n    NAME(COUNT)" into the network debugger's text, on the settled master only.
  void AppendDataSetLine(const char* name, uint32_t updates);
};

/// The host's new twin of the class, owned by the replicated instance of `ownerNetHandle`,
/// filled by `fill` and published; its handle value, 0 when none could be made (an object
/// that could not be published is deleted before any station saw it).
template <class Twin, class Fill>
uint32_t PublishTwin(uint32_t ownerNetHandle, Fill&& fill) {
  Twin* twin = Twin::Create(kWaitForTwinObjectId);
  if (twin == nullptr) return 0;
  twin->m_ComponentOwner.m_Handle = Corvane::DOHandle(ownerNetHandle);
  fill(*twin);
  const uint32_t handle = twin->GetHandle().GetValue();
  if (twin->Publish(0)) return handle;
  twin->DeleteMain();
  return 0;
}

}  // namespace zyn
