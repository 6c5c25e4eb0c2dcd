#pragma once
// One of a state control's 70 listeners: it waits for the event of an event transition on
// the owner instance (mode 1, registered with the event manager) or shares the event of a
// registered one (mode 2), and hands the event to its state control.

#include <cstdint>

#include "engine/core/events/EventListener.h"

namespace zyn {

class StateControl;
struct StateControlEventTransition;

/// Listeners per state control.
inline constexpr int32_t kStateControlListenerCount = 70;

class StateControlEventListener final : public EventListener {
 public:
  static constexpr uint8_t kUnused = 0;
  static constexpr uint8_t kListening = 1;
  static constexpr uint8_t kShared = 2;

  /// A registered listener leaves the event manager at once (its node goes inert).
  ~StateControlEventListener() override;

  /// Registers for `id` on the owner instance, serving `transition`.
  void Listen(StateControl* owner, EventId id, uint32_t instanceId, const StateControlEventTransition* transition);
  /// Shares the event of a registered listener, serving `transition` (not registered).
  void Share(StateControl* owner, EventId id, const StateControlEventTransition* transition);
  /// Leaves the event manager (deferred) when registered; unused afterwards.
  void Stop();

  /// Hands the event to the state control (alias HandleEvent).
  void OnEvent(EventId id, Msg* message);
  void HandleEvent(EventId id, Msg* message) override { OnEvent(id, message); }

  StateControl* control = nullptr;
  uint8_t mode = kUnused;
  const StateControlEventTransition* transition = nullptr;
};

}  // namespace zyn
