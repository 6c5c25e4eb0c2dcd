/*
 * Keeps each instance's reaction state on its modifiable component and answers the
 * ReactionStateHost calls from there. AttachTable stores views of the object data, and
 * CreateAndReset builds the state over them, so the table has to be attached first and its bytes
 * have to outlive the state. The instance holds the component by a raw pointer that
 * DestroyModifiableComponent frees.
 */
#include "game/components/ModifiableComponent.h"

#include <cstdint>

#include "engine/instance/Instance.h"
#include "game/physics/families/reactions/ReactionStateHost.h"

namespace zyn {

namespace modifiable {

// The first state record of the list, when a whole, aligned one lies inside the object data.
const ReactionStateDef* FirstState(std::span<std::byte> objectData, std::span<std::byte> stateList) {
  const std::byte* first = stateList.data();
  const std::byte* begin = objectData.data();
  const std::byte* end = begin + objectData.size();
  // The position tests come before the subtraction: with first past end, the difference would be
  // negative and turn into a huge size_t that passes the room test.
  if (first == nullptr || first < begin || first > end || stateList.size() < sizeof(ReactionStateDef) ||
      static_cast<size_t>(end - first) < sizeof(ReactionStateDef) ||
      reinterpret_cast<uintptr_t>(first) % alignof(ReactionStateDef) != 0)
    return nullptr;
  return reinterpret_cast<const ReactionStateDef*>(first);
}

class GameReactionStateHost final : public ReactionStateHost {
 public:
  bool EnsureModifiableComponent(Instance& instance) override {
    // The zyn:: prefix picks the free function; the bare name would find this method and call it
    // again without end.
    zyn::EnsureModifiableComponent(instance);
    return true;
  }
  ReactionState* Find(Instance& instance) override {
    ModifiableComponent* component = FindModifiableComponent(&instance);
    // Null stands for no component as well as for a component whose state is not made yet; nothing
    // is created here.
    return component != nullptr ? component->state.get() : nullptr;
  }
  ReactionState* CreateAndReset(Instance& instance) override {
    ModifiableComponent& component = zyn::EnsureModifiableComponent(instance);
    const ReactionStateDef* first = FirstState(component.objectData, component.stateList);
    // The assignment frees an earlier state, so pointers got from Find before this go stale. The
    // new state is stored before Reset runs, so a Find during Reset already returns it.
    component.state = std::make_unique<ReactionState>(ReactionTable(component.objectData), first, first);
    component.state->Reset(instance);
    return component.state.get();
  }
  void Free(Instance& instance) override {
    // The component and its table views stay, so CreateAndReset can build the state again without
    // another AttachTable.
    if (ModifiableComponent* component = FindModifiableComponent(&instance)) component->state.reset();
  }
  std::span<std::byte> StateList(Instance& instance) override {
    ModifiableComponent* component = FindModifiableComponent(&instance);
    return component != nullptr ? component->stateList : std::span<std::byte>{};
  }
  std::span<std::byte> ReactionList(Instance& instance) override {
    ModifiableComponent* component = FindModifiableComponent(&instance);
    return component != nullptr ? component->reactionList : std::span<std::byte>{};
  }
};

}  // namespace modifiable

void ModifiableComponent::AttachTable(std::span<std::byte> data, std::span<std::byte> states,
                                      std::span<std::byte> reactions) {
  objectData = data;
  stateList = states;
  reactionList = reactions;
}

ModifiableComponent* FindModifiableComponent(const Instance* instance) {
  return instance != nullptr ? static_cast<ModifiableComponent*>(instance->modifiable) : nullptr;
}

ModifiableComponent& EnsureModifiableComponent(Instance& instance) {
  if (instance.modifiable == nullptr) instance.modifiable = new ModifiableComponent();
  return *static_cast<ModifiableComponent*>(instance.modifiable);
}

void DestroyModifiableComponent(Instance& instance) {
  // Deleting null does nothing, and clearing the pointer makes a second call harmless and lets a
  // later Ensure start with a new component.
  delete static_cast<ModifiableComponent*>(instance.modifiable);
  instance.modifiable = nullptr;
}

ReactionStateHost& ModifiableStateHost() {
  static modifiable::GameReactionStateHost host;
  return host;
}

void InstallModifiableStateHost() { ReactionStateHostSlot().Install(ModifiableStateHost()); }

}  // namespace zyn
