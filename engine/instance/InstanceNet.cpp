// An instance and the replicated object that mirrors it.

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceNetObjects.h"

namespace zyn {

namespace {
class LeastInstanceNetObjects final : public InstanceNetObjects {
 public:
  bool Resolves(uint32_t) override { return false; }
  bool IsMasterCopy(uint32_t) override { return false; }
  void LetGo(uint32_t, Instance&) override {}
};
}  // namespace

ServiceSlot<InstanceNetObjects>& InstanceNetObjectsSlot() {
  static LeastInstanceNetObjects least;
  static ServiceSlot<InstanceNetObjects> slot(least);
  return slot;
}

bool Instance::IsNetMaster() const {
  if (netHandle == 0) return true;
  InstanceNetObjects& objects = InstanceNetObjectsSlot().Get();
  return objects.Resolves(netHandle) && objects.IsMasterCopy(netHandle);
}

void Instance::ReleaseNetObject() {
  InstanceNetObjects& objects = InstanceNetObjectsSlot().Get();
  if (netHandle != 0 && objects.Resolves(netHandle)) objects.LetGo(netHandle, *this);
  netHandle = 0;
}

}  // namespace zyn
