/*
 * Answers whether a placement id is taken by asking the live instances first and the saved state
 * second, with a built-in fallback that reports nothing saved and nothing dead.
 */
#include "engine/instance/IntroIds.h"

#include "engine/instance/InstanceArray.h"

namespace zyn {

namespace {
class LeastSavedIntroState final : public SavedIntroState {
 public:
  bool HasSavedInstanceRecord(uint32_t) override { return false; }
  bool IsIntroDead(uint32_t) override { return false; }
};
}  // namespace

ServiceSlot<SavedIntroState>& SavedIntroStateSlot() {
  // Declared before the slot because the slot is constructed from it; both are built on the first
  // call.
  static LeastSavedIntroState least;
  static ServiceSlot<SavedIntroState> slot(least);
  return slot;
}

bool IsIntroIdInUse(uint32_t uniqueId) {
  if (FindInstanceByIntroID(uniqueId) != nullptr) return true;
  SavedIntroState& saved = SavedIntroStateSlot().Get();
  return saved.HasSavedInstanceRecord(uniqueId) || saved.IsIntroDead(uniqueId);
}

}  // namespace zyn
