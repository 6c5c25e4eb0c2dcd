/*
 * Stores postponed work in a growing array and runs it in the order it was posted. Both post calls
 * take a zeroed slot from Append, and RunAll walks to the end, then sets the count to 0 but keeps
 * the storage for later use.
 */
#include "engine/physics/PhysicsCommandQueue.h"

#include <cstring>

#include "engine/physics/PhysicsWorld.h"

namespace zyn {

namespace {
constexpr uint32_t kFirstCapacity = 16;
}

PhysicsCommandQueue::~PhysicsCommandQueue() { delete[] commands_; }

// The returned reference holds only until the next Append, which may move the array. Capacity goes
// 16, 32, 64 and so on.
PhysicsCommandQueue::Command& PhysicsCommandQueue::Append() {
  if (count_ == capacity_) {
    const uint32_t grown = capacity_ == 0 ? kFirstCapacity : capacity_ * 2;
    Command* bigger = new Command[grown];
    if (count_ != 0) std::memcpy(bigger, commands_, sizeof(Command) * count_);
    delete[] commands_;
    commands_ = bigger;
    capacity_ = grown;
  }
  Command& command = commands_[count_++];
  std::memset(&command, 0, sizeof(command));
  return command;
}

void PhysicsCommandQueue::PostRemoval(Kind kind, void* record) {
  Command& command = Append();
  command.kind = kind;
  command.record = record;
}

bool PhysicsCommandQueue::PostGame(PhysicsGameCommand game, const InstanceHandle* handles, uint32_t handleCount,
                                   const void* payload, uint32_t payloadSize) {
  // Refused before Append, so a bad request leaves no half-filled command behind.
  if (game == nullptr || handleCount > kMaxHandles || payloadSize > kMaxPayload) return false;
  Command& command = Append();
  command.kind = Kind::kGame;
  command.game = game;
  command.handleCount = handleCount;
  if (handleCount != 0) std::memcpy(command.handles, handles, sizeof(InstanceHandle) * handleCount);
  if (payloadSize != 0) std::memcpy(command.payload, payload, payloadSize);
  return true;
}

void PhysicsCommandQueue::RunAll(PhysicsWorld& world) {
  // Index, not pointer: a command may queue another and grow the array.
  for (uint32_t i = 0; i < count_; ++i) {
    // A full copy, because the handles and payload handed to the command must outlive an array
    // that a nested post may free.
    const Command command = commands_[i];
    switch (command.kind) {
      case Kind::kRemoveBody:
        world.RemoveBody(static_cast<PhysicsBody*>(command.record));
        break;
      case Kind::kFreeShape:
        world.FreeShape(static_cast<PhysicsShape*>(command.record));
        break;
      case Kind::kFreeJoint:
        world.FreeJoint(static_cast<PhysicsJoint*>(command.record));
        break;
      case Kind::kGame: {
        bool live = true;
        // One dead handle skips the whole command; with no check set, or no handles, it runs.
        for (uint32_t h = 0; h < command.handleCount && check_ != nullptr; ++h) live = live && check_(command.handles[h]);
        if (live) command.game(command.handles, command.handleCount, command.payload);
        break;
      }
    }
  }
  count_ = 0;
}

}  // namespace zyn
