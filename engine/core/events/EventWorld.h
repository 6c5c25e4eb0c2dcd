#pragma once
// What the event system needs from the layers above it, installed by them at start-up:
// the instances (subsystem 3) that events are addressed to, the main loop's frame mode,
// and the game render object whose per-frame update runs inside the event step. Until they
// install theirs the event system has no instances, never skips a frame and runs no
// render step.

#include <cstdint>

#include "engine/core/events/EventId.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// The instance services of dispatch and sends.
class EventInstances {
 public:
  virtual ~EventInstances() = default;
  /// The unique id of the intro (placement) the instance was born from; 0 for none.
  virtual uint32_t IntroIdOf(const Instance& instance) const = 0;
  /// The live instance born from the intro with that id, or null.
  virtual Instance* FindInstanceByIntroID(uint32_t introId) const = 0;
  /// True when the instance's object data lets any-instance listeners hear it.
  virtual bool AllowsAnyInstanceListeners(const Instance& instance) const = 0;
  /// The instance of the handle {slot index, unique id}, or null when it no longer resolves.
  virtual Instance* FindInstance(uint32_t slotIndex, uint32_t uniqueId) const = 0;
  /// Hands a message to the instance's own message handler.
  virtual void SendMessage(Instance& instance, EventId id, const void* data) = 0;
};

/// The instance services in force.
ServiceSlot<EventInstances>& EventInstancesSlot();
/// EventInstancesSlot().Get().
EventInstances& GetEventInstances();
/// The intro id of `instance` (0 for none or for no instance).
uint32_t IntroIdOfInstance(const Instance* instance);

/// True while the main loop runs streaming-only frames, when no event is delivered.
using StreamingOnlyQuery = bool (*)();
/// Installs the query (null: never streaming-only).
void SetStreamingOnlyQuery(StreamingOnlyQuery query);
/// The answer of the installed query.
bool IsStreamingOnlyFrame();

/// The game render object's steps, as the event system drives them.
class GameRenderHooks {
 public:
  virtual ~GameRenderHooks() = default;
  /// The per-frame render update.
  virtual void Update(float frameTime, float secondValue) = 0;
  /// The draw step; its result is DrawGameRender's.
  virtual int32_t DrawViews() = 0;
};
/// The game render steps in force.
ServiceSlot<GameRenderHooks>& GameRenderHooksSlot();

}  // namespace zyn
