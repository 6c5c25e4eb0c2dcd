#pragma once
// The IK components of the instances: at most 50, found by their owner's handle, kept in the
// order they were made, and solved together once a frame on the array's own job chain.
//
//   zyn::IKComponentArray ik;            // after the job system started (it makes a job chain)
//   zyn::IKComponent* legs = ik.Create(deer->handle, setup, setupBytes, bones, boneCount, rest);
//   ... each frame, from the animation step:
//   ik.Submit(dt);      // components with a chain on, on the workers
//   ik.Wait();
//   ik.WriteBack();     // solved bones into the owners' matrices (IKInstanceParts)
//
// Owners' matrices come from IKInstanceParts. Everything runs on the main thread; removal
// while jobs are queued waits for them first.

#include <cstdint>
#include <memory>

#include "engine/anim/ik/IKComponent.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/jobs/JobChain.h"

namespace zyn {

class IKComponentArray {
 public:
  /// Components that can exist at once.
  static constexpr uint32_t kCapacity = 50;

  IKComponentArray();
  /// Waits for queued solves, then frees every component.
  ~IKComponentArray();
  IKComponentArray(const IKComponentArray&) = delete;
  IKComponentArray& operator=(const IKComponentArray&) = delete;

  /// The owner's component, made from the set-up over the owner's current matrices; the one it
  /// already has when it has one. Null, with a log line, when all 50 are taken or the set-up is
  /// refused.
  IKComponent* Create(InstanceHandle owner, const IKSetupData* setup, uint32_t setupBytes,
                      const SkeletonSegment* bones, uint32_t boneCount, const Matrix* matrices);
  /// The owner's component, or null (none, or a stale handle).
  IKComponent* Find(InstanceHandle owner);
  /// Frees the owner's component (nothing when it has none).
  void Remove(InstanceHandle owner);
  /// Frees every component.
  void Clear();
  uint32_t Count() const { return count_; }

  /// Prepares each component in order and queues those with a chain on; answers how many.
  uint32_t Submit(float timeStep);
  /// Waits for the queued solves; the components take their records back.
  void Wait();
  /// The write-back step of each component in order; answers how many changed bones.
  uint32_t WriteBack();

 private:
  static constexpr int16_t kNone = -1;

  struct Element {
    InstanceHandle owner;
    std::unique_ptr<IKComponent> component;
    int16_t next;
    bool submitted;
  };

  int16_t IndexOf(InstanceHandle owner) const;
  void Unlink(int16_t index);

  JobChain chain_;
  Element elements_[kCapacity];
  int16_t bySlot_[kInstanceSlots];
  int16_t head_ = kNone;
  int16_t tail_ = kNone;
  uint32_t count_ = 0;
  bool queued_ = false;
};

}  // namespace zyn
