/*
 * Supplies the default answers, under which no instance has a replicated object, and the slot that
 * other links can be installed in.
 */
#include "game/physics/NetBodyLinks.h"

namespace zyn {

namespace {

class LeastNetBodyLinks final : public NetBodyLinks {
 public:
  bool HasNetObject(Instance&) override { return false; }
  bool IsDuplica(Instance&) override { return false; }
  bool IsDuplicationMaster(Instance&) override { return false; }
  void SynchronizeToInstance(Instance&) override {}
  void ApplyFromDuplica(Instance&) override {}
  void Update(Instance&) override {}
  void SendState(Instance&) override {}
};

}  // namespace

// Both statics are built on the first call, and least comes first because the slot is built from
// it.
ServiceSlot<NetBodyLinks>& NetBodyLinksSlot() {
  static LeastNetBodyLinks least;
  static ServiceSlot<NetBodyLinks> slot(least);
  return slot;
}

NetBodyLinks& GetNetBodyLinks() { return NetBodyLinksSlot().Get(); }

}  // namespace zyn
