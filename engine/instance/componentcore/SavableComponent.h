#pragma once
// The base of every per-instance component: a virtual destructor, the pair of operations
// that write the component's run-time state to a byte stream and read it back, and the hook
// that creates its replicated object, whose handle the base keeps. A component is the
// network manager's callback for its instance: run, it creates its replicated object.
//
//   class LampComponent final : public zyn::ISavableComponent {
//     void SaveState(zyn::StateWriter& w) override { w.WriteU8(on_); }
//     void LoadState(zyn::StateReader& r) override { r.ReadU8(on_); }
//   };

#include <cstdint>

#include "engine/instance/InstanceNetObjects.h"
#include "engine/instance/componentcore/NetInstanceCallback.h"
#include "engine/instance/streaming/StateStreams.h"

namespace zyn {

class ISavableComponent : public NetInstanceCallback {
 public:
  ISavableComponent() = default;
  /// Drops the replicated object's handle and any callback of it still queued. The network
  /// layer that would delete the object on its master station is not built yet.
  virtual ~ISavableComponent() {
    ReportNetCallbackGone(*this);
    netHandle = 0;
  }
  ISavableComponent(const ISavableComponent&) = delete;
  ISavableComponent& operator=(const ISavableComponent&) = delete;

  /// Appends the component's state. Base: nothing.
  virtual void SaveState(StateWriter& /*writer*/) {}
  /// Reads back exactly what SaveState wrote. Base: nothing.
  virtual void LoadState(StateReader& /*reader*/) {}
  /// Creates the component's replicated object (session host only). Base: nothing.
  virtual void CreateNetObject() {}

  /// True when nothing is replicated (handle 0), or when the replicated object resolves and
  /// this station masters it with no operation pending: only then may mirrored state change
  /// here; otherwise the change is the master station's.
  bool CanWriteNetState() const {
    if (netHandle == 0) return true;
    InstanceNetObjects& objects = InstanceNetObjectsSlot().Get();
    return objects.Find(netHandle) != nullptr && objects.IsMasterCopy(netHandle);
  }

  uint32_t netHandle = 0;  ///< the replicated object's handle; 0 = none

 private:
  /// The network manager's callback once the instance's replicated object resolves.
  void Run(Instance& /*instance*/) final { CreateNetObject(); }
};

}  // namespace zyn
