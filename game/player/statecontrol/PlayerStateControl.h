#pragma once
// The player's owner of her state machines: up to four controllers built from the controller
// definitions of her object record (controller 0 locomotion, traversal and most properties;
// 1 weapons, grapple and interactions; 2 and 3 a few activities and camera flags), each with
// the shared handlers and then its own player set, linked where a definition names another;
// and her activity record. Every frame her routine updates it, her message pump offers it each
// message first, and her animation callbacks hand it the animation-done signals.
//
//   auto* owner = new zyn::PlayerStateControl(*instance);   // the player's construction
//   owner->Start(player);                                  // her birth
//   each frame: owner->Update(player);
//   if (owner->HandleMessage(player, &message) != nullptr) ... the player handles it too
//   owner->SignalAnimationDone(&record);
//   owner->Stop(); delete owner;                            // her teardown
//
// Main thread only.

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "game/player/statecontrol/PlayerAnimationVariables.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

class Instance;
class Player;
struct AnimDoneRecord;
struct DeferredPlayerMessage;
struct PlayerActivityData;

class PlayerStateControl {
 public:
  /// Controller slots; an object record that defines more has the rest left unbuilt (logged).
  static constexpr uint32_t kControllerSlots = 4;

  /// Builds the controllers of the instance's record (none when its definitions are refused,
  /// logged) and the zero-filled activity record.
  explicit PlayerStateControl(Instance& instance);
  /// Frees the controllers, then the activity record.
  virtual ~PlayerStateControl();
  PlayerStateControl(const PlayerStateControl&) = delete;
  PlayerStateControl& operator=(const PlayerStateControl&) = delete;

  /// Starts the controllers in order, owned by the player (controller 0 first publishes her
  /// animation-graph variables: the getters only when her instance has an animated component).
  void Start(Player& player);
  /// The per-frame step: the controllers in order (a remote player's 0 and 1 only), her hold
  /// bytes copied, then controller 0's pending contact priority applied.
  void Update(Player& player);
  /// Offers a message to the controllers; the message when the player should handle it next,
  /// null when it was consumed here. The message may be rewritten in place.
  DeferredPlayerMessage* HandleMessage(Player& player, DeferredPlayerMessage* message);
  /// Routes an animation-done record to its controller; that controller's result, false when
  /// nothing was routed.
  bool SignalAnimationDone(const AnimDoneRecord* record);
  /// Stops every controller (they stay allocated until destruction).
  void Stop();

  /// Controller `index` (0-3), null when the record defines fewer.
  StateControl* Controller(uint32_t index) const { return index < kControllerSlots ? controllers[index] : nullptr; }
  /// Controllers built.
  uint32_t Count() const;

  StateControl* controllers[kControllerSlots] = {};
  PlayerActivityData* activityData = nullptr;
  /// The getter contexts of her animation-graph variables, one per bound name.
  PlayerVariableContext variableContexts[kPlayerVariableContexts] = {};
  uint32_t variablesBound = 0;  ///< getters her start bound

 private:
  InstanceHandle owner_{0, 0};  ///< the player's instance, for what is dropped with her
  void Link(uint32_t count);
  void PublishVariables(Player& player);
};

/// Logs "player state control: <controllers>, <records bound per set>, <states entered>".
void LogPlayerStateControl(const PlayerStateControl& owner);

}  // namespace zyn
