/*
 * Supplies the default uber object service, whose births return null and whose removal returns
 * false, and the slot that holds it. Both are function-local statics, built on first use, with the
 * default constructed before the slot.
 */
#include "engine/instance/InstanceUberObjects.h"

namespace zyn {

namespace {

class LeastUberObjects final : public UberObjects {
 public:
  Instance* BirthFromIntro(IntroRecord&, uint16_t, void*, bool, const NetBirthRecord*) override { return nullptr; }
  Instance* BirthObject(Instance*, const ObjectData*, uint16_t, const Vector3*, const Euler*, const void*, bool,
                        const NetBirthRecord*) override {
    return nullptr;
  }
  bool Remove(Instance&, RemovalKind, bool) override { return false; }
};

}  // namespace

ServiceSlot<UberObjects>& UberObjectsSlot() {
  static LeastUberObjects least;
  static ServiceSlot<UberObjects> slot(least);
  return slot;
}

}  // namespace zyn
