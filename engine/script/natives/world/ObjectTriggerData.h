#pragma once
// The trigger data the game's triggers start from: each trigger instance's own copy of its
// object's "TriggerShape" definition, made the first time the instance is asked for (its
// script object's Init), so that a native resizing one placement's box leaves the others'.
//
//   zyn::InstallObjectTriggerData();   // the game's script layer at start-up

#include <cstdint>
#include <map>
#include <utility>

#include "engine/script/natives/world/TriggerData.h"

namespace zyn {

class ObjectTriggerData final : public ScriptTriggerData {
 public:
  /// The instance's copy; null when its object has no trigger shape.
  TriggerShapeData* Find(Instance& instance) override;
  uint32_t CopyCount() const { return static_cast<uint32_t>(copies_.size()); }

 private:
  // By instance slot and unique id: a later instance in the slot gets a copy of its own, and
  // the earlier instances' copies are dropped then, so at most one copy is kept per slot.
  std::map<std::pair<uint32_t, uint32_t>, TriggerShapeData> copies_;
};

/// Makes the object trigger data the one the trigger bases read, and registers the check of
/// the definitions the objects load.
void InstallObjectTriggerData();

}  // namespace zyn
