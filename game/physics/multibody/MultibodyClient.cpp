/*
 * Starts and stops the game's physics world and carries the client's text output. Initialise sizes
 * and tunes the world, resets the step counters and connects joint events, sight filters and the
 * sound manager; Shutdown takes down the sounds and the world, and the destructor runs it too.
 * Logged messages share one buffer, which DrawMessage shows for a limited number of calls.
 * DebugDump lists joints and bodies through a hook that may be absent.
 */
#include "game/physics/multibody/MultibodyClient.h"

#include "game/physics/effects/ExplosionSight.h"

#include <cstdio>

#include "engine/collision/components/CollideComponentArray.h"
#include "engine/collision/CollisionWorld.h"
#include "engine/instance/Instance.h"
#include "engine/instance/objects/ObjectList.h"
#include "engine/physics/sound/PhysicsSoundManager.h"
#include "platform/system/Clock.h"

namespace zyn {

namespace {

constexpr Vector3 kGameGravity{0.0f, 0.0f, -0.9492f, 0.0f};
constexpr float kContactSoftness = 0.0f;
constexpr float kErrorReduction = 0.1f;
constexpr uint8_t kSolverIterations = 5;
constexpr float kCacheMatchDistance = 10.0f;
constexpr float kContactSlop = 1.0f;
constexpr float kBounceThreshold = 1.6f;
/// Where the message is drawn on the 512 x 448 debug screen.
constexpr float kMessageX = 9.0f;
constexpr float kMessageY = 390.0f;
constexpr size_t kDebugLineBytes = 256;

uint64_t PlatformMicroseconds() { return platform::ReadMonotonicMicroseconds(); }

// "INSTANCE" column of the listing: object name, instance id and serial.
void DescribeOwner(const Instance* owner, const char* fallback, char* out, size_t room) {
  // Without an owner the fallback text takes the whole column; callers pass the body's name or
  // "-".
  if (owner == nullptr) {
    std::snprintf(out, room, "%s", fallback);
    return;
  }
  const char* name = owner->objectData != nullptr ? PeekObjectName(owner->objectData->objectId) : nullptr;
  std::snprintf(out, room, "%s %u %02u", name != nullptr ? name : "?", owner->uniqueId, owner->birthSerial & 0xffffu);
}

// Limit arrivals are reported while islands are prepared, on the stepping thread.
void ForwardJointEvent(JointLimitEvent* event) {
  if (PhysicsSoundManager* sounds = PhysicsSoundManager::Get()) sounds->OnJointEvent(*event);
}

}  // namespace

MultibodyClient::MultibodyClient() : clock_(&PlatformMicroseconds) {}

// Inside a destructor a virtual call resolves to this class's own Shutdown, so an override in a
// derived class does not run from here.
MultibodyClient::~MultibodyClient() { Shutdown(); }

// Null selects the platform clock, so clock_ can be called without a test.
void MultibodyClient::SetClock(MicrosecondClock clock) { clock_ = clock != nullptr ? clock : &PlatformMicroseconds; }

// Returns the number of characters stored, not the number wanted: a 600-character text in the
// 512-byte buffer gives 511. A formatting error empties the message and returns 0.
int32_t MultibodyClient::LogMessageV(const char* format, va_list arguments) {
  const int written = std::vsnprintf(message_, sizeof(message_), format, arguments);
  // Zero means that no message is showing, so the count starts at 1. A new message restarts it.
  messageTicks_ = 1;
  if (written < 0) {
    message_[0] = '\0';
    return 0;
  }
  return written < static_cast<int>(sizeof(message_)) ? written : static_cast<int>(sizeof(message_)) - 1;
}

int32_t MultibodyClient::LogMessage(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int32_t length = LogMessageV(format, arguments);
  va_end(arguments);
  return length;
}

void MultibodyClient::DrawMessage() {
  if (messageTicks_ <= 0) return;
  // Counts from 1 to 299 and then wraps to 0, which ends the display. The call that wraps still
  // draws, so a message shows 299 times.
  messageTicks_ = (messageTicks_ + 1) % kMessageCycle;
  if (debugText_ != nullptr) debugText_(kMessageX, kMessageY, message_);
}

// Lines are cut at 255 characters. Without a hook nothing is formatted at all.
void MultibodyClient::PrintLine(const char* format, ...) {
  if (debugPrint_ == nullptr) return;
  char line[kDebugLineBytes];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(line, sizeof(line), format, arguments);
  va_end(arguments);
  debugPrint_(line);
}

void MultibodyClient::DebugDump() {
  if (!world_.IsInitialised()) return;
  char owner[kDebugLineBytes];
  PrintLine("%-40s %-8s %s", "INSTANCE", "TYPE", "CATEGORY");
  for (PhysicsJoint* joint = world_.ActiveJoints(); joint != nullptr; joint = joint->next) {
    const PhysicsBody* a = joint->bodyA;
    // A joint is listed under its first body's owner; the second body is not shown.
    const Instance* instance = a != nullptr ? static_cast<const Instance*>(a->owner) : nullptr;
    DescribeOwner(instance, a != nullptr ? a->name : "-", owner, sizeof(owner));
    PrintLine("%-40s %-8u", owner, static_cast<unsigned>(joint->kind));
  }
  PrintLine("%-40s %-8s %-8s %s", "INSTANCE", "JOINTS", "GEOMS", "STATUS");
  for (PhysicsBody* body = world_.ActiveBodies(); body != nullptr; body = body->next) {
    uint32_t joints = 0;
    for (const JointNode* node = body->jointNodes; node != nullptr; node = node->next) ++joints;
    uint32_t shapes = 0;
    for (const PhysicsShape* shape = body->shapes; shape != nullptr; shape = shape->nextOnBody) ++shapes;
    DescribeOwner(static_cast<const Instance*>(body->owner), body->name, owner, sizeof(owner));
    PrintLine("%-40s %-8u %-8u %s", owner, joints, shapes, body->IsAsleep() ? "asleep" : "awake");
  }
}

void MultibodyClient::Initialise() {
  world_.Init(kGameWorld);
  // The game's casts and box queries meet the physics shapes.
  UseGameCollisionWorld(&world_.Collision());
  world_.SetGravity(kGameGravity);
  world_.contactSoftness = kContactSoftness;
  world_.errorReduction = kErrorReduction;
  world_.solverIterations = kSolverIterations;
  world_.cacheMatchDistance = kCacheMatchDistance;
  world_.contactSlop = kContactSlop;
  world_.bounceThreshold = kBounceThreshold;
  frameStamp_ = 0;
  stepPhase_ = 0;
  world_.jointEventCallback = &ForwardJointEvent;
  losFilterA = &ExplosionSightStaticFilter;
  losFilterB = &IsNotPlayerOwned;
  // A sound manager that already exists is used as it is. Setting ownsSounds_ only for one made
  // here keeps Shutdown from destroying another owner's.
  if (PhysicsSoundManager::Get() == nullptr) {
    PhysicsSoundManager::Create(kDefaultPhysicsSoundSettings);
    ownsSounds_ = true;
  }
}

// The dt is ignored; the call just hands over to FinishStep.
void MultibodyClient::Step(float) { FinishStep(); }

void MultibodyClient::Shutdown() {
  // The sound records name bodies: they go first.
  if (ownsSounds_) PhysicsSoundManager::Destroy();
  // Cleared so that a second Shutdown, such as the destructor's after an explicit call, leaves
  // alone any manager created since.
  ownsSounds_ = false;
  world_.Destroy();
}

void MultibodyClient::ContactStep() {
  if (PhysicsSoundManager* sounds = PhysicsSoundManager::Get()) sounds->Update();
}

void MultibodyClient::CollisionLayerStep() { UpdateCollideComponents(); }

void MultibodyClient::ResetGravity() { world_.SetGravity(kGameGravity); }

}  // namespace zyn
