#include "engine/instance/damage/FlammableState.h"

#include "engine/instance/Instance.h"

namespace zyn {

namespace {

// The fire state of an instance until the gameplay components install theirs: it never
// burns and answers nothing.
class InertFlammableState final : public FlammableState {
 public:
  explicit InertFlammableState(Instance& owner) : ownerSlot_(owner.handle.slotIndex) {}
  uint32_t StateWord() const override { return 0; }
  uint32_t OwnerSlot() const override { return ownerSlot_; }
  void Configure(const void* /*flammableData*/) override {}
  void CreatePlannerObstacles() override {}
  void DestroyPlannerObstacles() override {}
  void Reset() override {}
  void Step(uint32_t /*frameFlags*/, uint8_t /*updateFlag*/) override {}
  uintptr_t Query(uint32_t /*queryId*/) override { return 0; }
  void SetTimer(float /*seconds*/) override {}
  // Nothing burns here, so blocking only keeps the bit.
  void SetFireBlocked(bool blocked) override { fireBlocked_ = blocked; }
  bool FireBlocked() const override { return fireBlocked_; }

 private:
  uint32_t ownerSlot_;
  bool fireBlocked_ = false;
};

std::unique_ptr<FlammableState> CreateInertFlammableState(Instance& owner) {
  return std::make_unique<InertFlammableState>(owner);
}

FlammableStateCreator g_flammableStateCreator = CreateInertFlammableState;

}  // namespace

bool FlammableState::IsActive(const FlammableState* state) {
  if (state == nullptr) return false;
  const uint32_t word = state->StateWord();
  return word >= kFirstBurningState && word <= kLastBurningState;
}

void SetFlammableStateCreator(FlammableStateCreator creator) {
  g_flammableStateCreator = creator != nullptr ? creator : CreateInertFlammableState;
}

std::unique_ptr<FlammableState> CreateFlammableState(Instance& owner) { return g_flammableStateCreator(owner); }

}  // namespace zyn
