#pragma once
// An instance's modifiable component: the home of its modifiable (reaction) state and of the
// reaction table it runs on. The component is made when an object family first asks for the
// instance's state; the object's reaction table is handed to it (AttachTable) by the code that
// reads the object data; the state is made over that table and freed at teardown or with the
// component at the instance's removal.
//
//   zyn::InstallModifiableStateHost();                          // start-up
//   zyn::ModifiableComponent& mod = zyn::EnsureModifiableComponent(crate);
//   mod.AttachTable(objectBytes, stateList, reactionList);
//   zyn::ReactionState* state = zyn::EnsureReactionState(crate);
//   zyn::DestroyModifiableComponent(crate);                     // removal

#include <cstddef>
#include <memory>
#include <span>

#include "game/physics/families/reactions/ReactionDefs.h"
#include "game/physics/families/reactions/ReactionState.h"

namespace zyn {

class Instance;
class ReactionStateHost;

class ModifiableComponent {
 public:
  /// Hands over the object data that holds the reaction table and the table's state and
  /// reaction lists (each running to the end of that data); the first state record is the
  /// base and the initial state.
  void AttachTable(std::span<std::byte> objectData, std::span<std::byte> stateList, std::span<std::byte> reactionList);

  std::unique_ptr<ReactionState> state;  ///< null until an object family asks for it
  std::span<std::byte> objectData;
  std::span<std::byte> stateList;
  std::span<std::byte> reactionList;
};

/// The instance's component, or null.
ModifiableComponent* FindModifiableComponent(const Instance* instance);
/// The instance's component, made when missing.
ModifiableComponent& EnsureModifiableComponent(Instance& instance);
/// Frees the instance's component with its state (removal).
void DestroyModifiableComponent(Instance& instance);
/// The gameplay components' reaction-state host: states live on the modifiable components.
ReactionStateHost& ModifiableStateHost();
/// Puts it in force for good.
void InstallModifiableStateHost();

}  // namespace zyn
