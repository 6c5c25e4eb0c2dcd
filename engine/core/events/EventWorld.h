#pragma once
// What the event system needs from the layers above it, installed by them at start-up:
// the instances (subsystem 3) that events are addressed to, the main loop's frame mode,
// and the game render object whose per-frame update runs inside the event step. Without
// an installation the event system has no instances, never skips a frame and runs no
// render step.

#include <cstdint>

#include "engine/core/events/EventId.h"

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
  /// The live instance in a slot of the instance table when its serial matches, or null.
  virtual Instance* FindInstance(uint32_t slotIndex, uint32_t serial) const = 0;
  /// Hands a message to the instance's own message handler.
  virtual void SendMessage(Instance& instance, EventId id, const void* data) = 0;
};

/// Installs the instance services (null removes them).
void SetEventInstances(EventInstances* instances);
/// The installed instance services, or null.
EventInstances* GetEventInstances();

/// True while the main loop runs streaming-only frames, when no event is delivered.
using StreamingOnlyQuery = bool (*)();
/// Installs the query (null: never streaming-only).
void SetStreamingOnlyQuery(StreamingOnlyQuery query);
/// The answer of the installed query.
bool IsStreamingOnlyFrame();

/// The game render object's steps, as the event system drives them.
struct GameRenderHooks {
  /// True once the game render object exists.
  bool (*exists)();
  /// Creates the game render object and initialises it.
  void (*createAndInitialize)();
  /// The per-frame render update.
  void (*update)(float frameTime, float secondValue);
  /// The draw step; its result is DrawGameRender's.
  int32_t (*drawViews)();
};
/// Installs the hooks (null removes them).
void SetGameRenderHooks(const GameRenderHooks* hooks);
/// The installed hooks, or null.
const GameRenderHooks* GetGameRenderHooks();

}  // namespace zyn
