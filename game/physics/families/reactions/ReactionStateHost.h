#pragma once
// The reaction-state core lives with the gameplay components, not built yet: an instance's
// modifiable component, the reaction state hung on it, and the reaction table (state and
// reaction lists) of its object data. The least host has no components and no tables.
//
//   zyn::ReactionStateHost& host = zyn::ReactionStateHostSlot().Get();
//   if (zyn::ReactionState* state = host.Find(door)) ...

#include <cstddef>
#include <span>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class ReactionState;

class ReactionStateHost {
 public:
  virtual ~ReactionStateHost() = default;
  /// Creates the instance's modifiable component (its base, no reaction state) when missing;
  /// false when it cannot have one.
  virtual bool EnsureModifiableComponent(Instance& instance) = 0;
  /// The reaction state on the instance's modifiable component, or null.
  virtual ReactionState* Find(Instance& instance) = 0;
  /// Creates a reaction state, stores it on the modifiable component and resets it for the
  /// instance (entering the initial state); null when none can be made.
  virtual ReactionState* CreateAndReset(Instance& instance) = 0;
  /// Frees the modifiable component's reaction state, if any.
  virtual void Free(Instance& instance) = 0;
  /// The object data's state list (query 239) and reaction list (query 240), each up to the
  /// end of the data that holds it; empty when the object has none.
  virtual std::span<std::byte> StateList(Instance& instance) = 0;
  virtual std::span<std::byte> ReactionList(Instance& instance) = 0;
};

class LeastReactionStateHost final : public ReactionStateHost {
 public:
  bool EnsureModifiableComponent(Instance&) override { return false; }
  ReactionState* Find(Instance&) override { return nullptr; }
  ReactionState* CreateAndReset(Instance&) override { return nullptr; }
  void Free(Instance&) override {}
  std::span<std::byte> StateList(Instance&) override { return {}; }
  std::span<std::byte> ReactionList(Instance&) override { return {}; }
};

ServiceSlot<ReactionStateHost>& ReactionStateHostSlot();

/// The instance's reaction state, made and its table numbered on first use (family init of
/// families 6 and 50); at teardown it frees the state and returns null.
ReactionState* EnsureReactionState(Instance& instance);

}  // namespace zyn
