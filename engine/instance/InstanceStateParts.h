#pragma once
// The components whose state goes into an instance state record beside the instance's own
// flags and object component: collide, drawable, effects and sound, owned by other
// subsystems, and the game's extra-state callbacks. Until the owners install theirs, the
// least parts have none of these components.
//
//   zyn::SetGameExtendedStateCallbacks(&SaveGameFlags, &LoadGameFlags);   // the game

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class ISavableComponent;
class StateReader;
class StateWriter;

class InstanceStateParts {
 public:
  virtual ~InstanceStateParts() = default;
  /// The instance's component, or null when it has none.
  virtual ISavableComponent* FindCollide(Instance& instance) = 0;
  virtual ISavableComponent* FindDrawable(Instance& instance) = 0;
  /// Every born instance has one; null only where the effects side is not built.
  virtual ISavableComponent* FindEffects(Instance& instance) = 0;
  /// The sound component; with create, made when missing (null when it cannot be).
  virtual ISavableComponent* FindSound(Instance& instance, bool create) = 0;
};

/// The parts in force.
ServiceSlot<InstanceStateParts>& InstanceStatePartsSlot();

/// The game's extra instance state, written after the components' (null: none installed).
using ExtendedStateSave = void (*)(Instance& instance, StateWriter& writer);
using ExtendedStateLoad = void (*)(Instance& instance, StateReader& reader);
void SetGameExtendedStateCallbacks(ExtendedStateSave save, ExtendedStateLoad load);

}  // namespace zyn
