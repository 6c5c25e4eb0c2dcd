#pragma once
// What the reaction triggers need of the gameplay components not built yet: a reactive object's
// state-entry step, its reaction and near-miss animations, its script events, game flags and
// body, and the intro and markup bookkeeping. The least core starts no animation, raises
// nothing and keeps no intro ids; the gameplay layer installs the real one at start-up, and
// the least one stays only as this slot's fallback.
//
//   zyn::ReactionCore& core = zyn::ReactionCoreSlot().Get();
//   if (!core.PlayReactionAnimation(crate, reaction.animation)) ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class ReactionState;
struct ReactionStateDef;

class ReactionCore {
 public:
  virtual ~ReactionCore() = default;
  /// The gameplay side of entering a state (model, animation, markup, flags, attachment,
  /// collision, messages, sound): `reaction.currentState` was just entered (null: the table's
  /// initial state), `previous` was in force before (null: none).
  virtual void OnStateEntered(Instance& instance, const ReactionState& reaction, const ReactionStateDef* previous) = 0;
  /// Plays a reaction animation; false when none was started.
  virtual bool PlayReactionAnimation(Instance& instance, uint8_t animation) = 0;
  /// Plays the animation of a reaction that came close but did not fire.
  virtual void PlayNearMiss(Instance& instance, uint8_t animation) = 0;
  /// Plays a reaction animation through the layered animation player (speed 4096 = 1.0).
  virtual void PlayLayered(Instance& instance, uint8_t animation, int32_t speed, int32_t blend) = 0;
  /// Plays an animation on channel 0 of the layered player, looped.
  virtual void PlayLooped(Instance& instance, uint8_t animation) = 0;
  /// Raises a script event on the instance's script object, when it has one.
  virtual void RaiseScriptEvent(Instance& instance, int16_t eventId) = 0;
  /// Sets or clears bits of the instance's game flags.
  virtual void SetGameFlags(Instance& instance, uint32_t bits, bool set) = 0;
  /// The animation-end hook of states that ask for it.
  virtual void RunAnimationEndHook(Instance& instance) = 0;
  /// Wakes the instance's rigid body.
  virtual void WakeBody(Instance& instance) = 0;
  /// True when an interactor's object data has flag 0x8 and its family state bit 0x1 at its
  /// flag byte: its interactions raise the flagged event.
  virtual bool IsFlaggedInteractor(Instance& interactor) = 0;
  /// The instance's intro id, or -1.
  virtual int32_t IntroId(Instance& instance) = 0;
  /// Links the instance's intro to the spawner's intro record.
  virtual void LinkIntroToSpawner(Instance& instance, int32_t spawnerIntroId) = 0;
  /// Registers the instance with the markup manager.
  virtual void RegisterMarkup(Instance& instance, bool markupFlag) = 0;
};

class LeastReactionCore final : public ReactionCore {
 public:
  void OnStateEntered(Instance&, const ReactionState&, const ReactionStateDef*) override {}
  bool PlayReactionAnimation(Instance&, uint8_t) override { return false; }
  void PlayNearMiss(Instance&, uint8_t) override {}
  void PlayLayered(Instance&, uint8_t, int32_t, int32_t) override {}
  void PlayLooped(Instance&, uint8_t) override {}
  void RaiseScriptEvent(Instance&, int16_t) override {}
  void SetGameFlags(Instance&, uint32_t, bool) override {}
  void RunAnimationEndHook(Instance&) override {}
  void WakeBody(Instance&) override {}
  bool IsFlaggedInteractor(Instance&) override { return false; }
  int32_t IntroId(Instance&) override { return -1; }
  void LinkIntroToSpawner(Instance&, int32_t) override {}
  void RegisterMarkup(Instance&, bool) override {}
};

ServiceSlot<ReactionCore>& ReactionCoreSlot();

}  // namespace zyn
