// An instance and the replicated object that mirrors it.

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceNetObjects.h"

namespace zyn {

namespace {
// Finds no object for any handle, so with these parts IsNetActive answers false for every
// instance.
class LeastInstanceNetObjects final : public InstanceNetObjects {
 public:
  NetInstance* Find(uint32_t) override { return nullptr; }
  bool IsMasterCopy(uint32_t) override { return false; }
  void LetGo(uint32_t, Instance&) override {}
  bool FindPlayerNetActive(Instance&, uint32_t, bool&) override { return false; }
  bool FindNpcNetActive(Instance&, bool&) override { return false; }
  bool IsBodyActive(Instance&) override { return false; }
};
}  // namespace

ServiceSlot<InstanceNetObjects>& InstanceNetObjectsSlot() {
  static LeastInstanceNetObjects least;
  static ServiceSlot<InstanceNetObjects> slot(least);
  return slot;
}

bool Instance::IsNetMaster() const {
  // Handle 0 means no replica, so the instance is its own master. A non-zero handle that finds no
  // object gives false instead.
  if (netHandle == 0) return true;
  InstanceNetObjects& objects = InstanceNetObjectsSlot().Get();
  return objects.Find(netHandle) != nullptr && objects.IsMasterCopy(netHandle);
}

NetInstance* Instance::GetNetObject() const {
  return netHandle != 0 ? InstanceNetObjectsSlot().Get().Find(netHandle) : nullptr;
}

bool Instance::IsNetActive(uint32_t which) {
  InstanceNetObjects& objects = InstanceNetObjectsSlot().Get();
  // A handle whose object has gone ends the question here; handle 0 goes on to the checks below.
  if (netHandle != 0 && objects.Find(netHandle) == nullptr) return false;
  bool answer = false;
  // The Find calls return whether they apply and put the verdict in answer, so a player found
  // inactive returns false at once, without trying the NPC or body. Only this question uses which.
  if ((flags & kPlayerFlag) != 0 && objects.FindPlayerNetActive(*this, which, answer)) return answer;
  if (objects.FindNpcNetActive(*this, answer)) return answer;
  return objects.IsBodyActive(*this);
}

void Instance::ReleaseNetObject() {
  if (netHandle == 0) return;  // most instances have no replicated object
  InstanceNetObjects& objects = InstanceNetObjectsSlot().Get();
  if (objects.Find(netHandle) != nullptr) objects.LetGo(netHandle, *this);
  // Cleared last because LetGo needs the handle; from here on IsNetMaster is true and a second
  // release does nothing.
  netHandle = 0;
}

}  // namespace zyn
