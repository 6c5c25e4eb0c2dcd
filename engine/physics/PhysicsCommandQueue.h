#pragma once
// Work that may not run inside a locked physics step, kept in order and run on the main
// thread right after the step: removals of bodies, shapes and joints asked for during
// the step, and game commands posted by code that runs inside it (contact handlers, sweep
// reports, joint callbacks). A game command names its instances by handle; when one no
// longer resolves the command is skipped, so nothing acts on an instance that is gone.
// The queue grows as needed and never drops a command.
//
//   queue.PostGame(&OnCrateHit, handles, 2, &hit, sizeof(hit));   // inside the step
//   ... after the step: queue.RunAll(world);

#include <cstddef>
#include <cstdint>

#include "engine/core/events/EventManager.h"

namespace zyn {

class PhysicsWorld;
class PhysicsBody;
class PhysicsShape;
class PhysicsJoint;

/// A game command: its instances (all resolving) and its copied payload.
using PhysicsGameCommand = void (*)(const InstanceHandle* handles, uint32_t handleCount, const void* payload);
/// Whether a handle still names a live instance.
using InstanceHandleCheck = bool (*)(InstanceHandle handle);

class PhysicsCommandQueue {
 public:
  static constexpr uint32_t kMaxHandles = 4;
  /// Room for the largest copied record (an impact hit with both sides' motion and poses).
  static constexpr uint32_t kMaxPayload = 128;

  enum class Kind : uint8_t { kRemoveBody, kFreeShape, kFreeJoint, kGame };

  struct Command {
    Kind kind;
    uint32_t handleCount;
    void* record;
    PhysicsGameCommand game;
    InstanceHandle handles[kMaxHandles];
    alignas(16) uint8_t payload[kMaxPayload];
  };

  PhysicsCommandQueue() = default;
  ~PhysicsCommandQueue();
  PhysicsCommandQueue(const PhysicsCommandQueue&) = delete;
  PhysicsCommandQueue& operator=(const PhysicsCommandQueue&) = delete;

  /// Queues a removal of a pooled record.
  void PostRemoval(Kind kind, void* record);
  /// Queues a game command; false (nothing queued) when the handles or the payload do
  /// not fit the command record.
  bool PostGame(PhysicsGameCommand command, const InstanceHandle* handles, uint32_t handleCount,
                const void* payload, uint32_t payloadSize);
  /// Runs every queued command in order (commands queued meanwhile run too), then empties.
  void RunAll(PhysicsWorld& world);
  uint32_t Count() const { return count_; }
  /// The check game commands use; the default takes every handle as live.
  void SetHandleCheck(InstanceHandleCheck check) { check_ = check; }

 private:
  Command& Append();

  Command* commands_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
  InstanceHandleCheck check_ = nullptr;
};

}  // namespace zyn
