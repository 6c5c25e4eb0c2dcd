/*
 * Provides the slot for the runnable services, with a fallback that drops the values written to
 * it. Under that fallback ApplyRunnableData still picks the lists and the start placement, but
 * substitutes no ids.
 */
#include "engine/world/frame/RunnableServices.h"

namespace zyn {

namespace {
class LeastRunnableServices final : public RunnableServices {
 public:
  void SetBool(uint16_t, uint32_t, uint32_t, bool) override {}
  void SetInt(uint16_t, uint32_t, uint32_t, int32_t) override {}
  void SetFloat(uint16_t, uint32_t, uint32_t, float) override {}
  bool SubstitutesObjects() override { return false; }
  uint16_t SubstituteObject(uint16_t objectId) override { return objectId; }
};
}  // namespace

ServiceSlot<RunnableServices>& RunnableServicesSlot() {
  static LeastRunnableServices least;
  static ServiceSlot<RunnableServices> slot(least);
  return slot;
}

}  // namespace zyn
