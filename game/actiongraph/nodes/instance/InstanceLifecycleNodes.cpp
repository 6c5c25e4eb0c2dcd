// Instance lifecycle nodes: birth an intro, wait until instances are alive (polling, or
// blocking the game for a bounded number of world steps), destroy, reset the script state of,
// keep alive and fade out or in instances.
//
//   133 AGInstanceGiveBirth      176 InstanceWaitUntilAlive     109 AGInstanceDestroy
//   164 AGInstanceReset          144 AGInstanceKeepAlive        188 AGInstanceHangToZipline
//   112 AGInstanceFadeOut

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/drawing/InstanceFades.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/lifecycle/IntroBirth.h"
#include "engine/instance/lifecycle/IntroRecordLookups.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/script/ScriptComponent.h"
#include "engine/script/values/ScriptObject.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"

namespace zyn::nodes {

// A signal on input 0 looks the intro up in the given unit and births it if its object is
// resident. Without a record neither output fires. With a record both outputs fire even when the
// birth was skipped, so a graph that needs the live instance has to wait for it separately.
class AGInstanceGiveBirth final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;

  AGInstanceGiveBirth(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 2) {
    BindSignalInput(0);
    BindUnsignedInput(1, &introId_, Read<uint32_t>(data, 0));
    BindUnsignedInput(2, &unitId_, Read<uint32_t>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    IntroRecord* record = FindUnitIntro(static_cast<int32_t>(unitId_), introId_);
    if (record == nullptr) return;
    // Offline the node acts at once; network births belong to the network layer.
    if (IsObjectResident(record->objectId) != nullptr) BirthIntroInstance(record, static_cast<uint16_t>(unitId_), false, nullptr);
    Signal(*this, 0);
    SendUnsigned(*this, 1, introId_);
  }

 private:
  uint32_t introId_ = 0;
  uint32_t unitId_ = 0;
};

// Input 0 starts a wait, input 1 cancels it, and the inputs from 2 on carry the ids. Output 0
// fires once all are alive, and output i + 1 sends the id of instance i. Activate tries Block
// first when the record asks for it, then Check, and leaves the rest to the update list.
class InstanceWaitUntilAlive final : public ActionGraphNode {
 public:
  /// Bytes of record before the ids.
  static constexpr uint32_t kDataBytes = 8;
  /// Most instances one node waits for (one output and one report bit each).
  static constexpr uint32_t kMostInstances = 31;
  /// World steps a blocking wait runs at most before it falls back to polling.
  static constexpr uint32_t kMostBlockingSteps = 300;

  // The id list follows the fixed record, so its length is checked here, before the constructor
  // fills refs_, which has room for 31 entries. A count of 3 needs 8 + 12 = 20 bytes of data and
  // makes a node with 5 inputs and 4 outputs.
  static ActionGraphNode* Make(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data, void* memory) {
    if (memory == nullptr) return nullptr;
    const uint32_t count = Read<uint32_t>(data, 0);
    if (count > kMostInstances || !TailFits(graph, data + kDataBytes, uint64_t{4} * count)) return nullptr;
    return new (memory) InstanceWaitUntilAlive(graph, typeId, data, count);
  }

  InstanceWaitUntilAlive(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data, uint32_t count)
      : ActionGraphNode(graph, typeId, count + 2, count + 1),
        count_(count),
        blocking_(Flag(data, 4)),
        waitForObjects_(Flag(data, 5)) {
    BindSignalInput(0);
    BindSignalInput(1);
    for (uint32_t i = 0; i < count; ++i) BindUnsignedInput(i + 2, &refs_[i].introId, Read<uint32_t>(data, kDataBytes + 4 * i));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    // A handle cached for the old id would answer for the new one, so it is cleared before any
    // path below can call Check.
    for (uint32_t i = 0; i < count_; ++i)
      if (Written(*this, i + 2)) refs_[i].cached = {0, 0};
    if (reason == kActivateUpdate) {
      if (Check()) {
        Signal(*this, 0);
        StopUpdates();
      }
      return;
    }
    if (reason != kActivateInputWritten) return;
    // The cancel is handled before the start, so when both are written in one activation the old
    // wait ends and a new one begins.
    if (Written(*this, 1)) StopUpdates();
    if (!Written(*this, 0)) return;
    // Clearing the bits makes a repeated start send every id again, including those an earlier
    // wait already reported.
    reported_ = 0;
    if (blocking_ && Block()) {
      Signal(*this, 0);
      return;
    }
    // The first check runs at once, so instances that are already alive complete the wait in this
    // activation without entering the update list.
    if (Check()) Signal(*this, 0);
    else StartUpdates();
  }

  uint32_t WorldStepsTaken() const { return worldSteps_; }

 private:
  // Sends the id of every instance newly found alive (once per wait); true when all are.
  bool Check() {
    // With no ids the loop is skipped and the wait passes immediately.
    bool all = true;
    for (uint32_t i = 0; i < count_; ++i) {
      // An object or intro id of 0 counts as not alive. The intro test has to come before Resolve,
      // because an id of 0 can stand for the graph's owner there.
      const bool alive = waitForObjects_ ? objects_[i] != 0 && GetLoadedObjectData(objects_[i]) != nullptr
                                         : refs_[i].introId != 0 && Resolve(*this, refs_[i]) != nullptr;
      if (!alive) {
        all = false;
        continue;
      }
      // Bit i marks output i + 1 as sent. With instances 0 and 2 of three alive, reported_ becomes
      // 5 and the result is false; when instance 1 appears only output 2 sends and the result is
      // true. An instance that is lost again makes the result false but is not reported twice.
      if ((reported_ & (1u << i)) != 0) continue;
      reported_ |= 1u << i;
      SendUnsigned(*this, i + 1, refs_[i].introId);
    }
    return all;
  }

  // The blocking wait: one world step, then (every intro found and its object resident) world
  // steps until the check passes, the shell stops stepping or the step budget runs out. True
  // when the check passed; false falls back to polling.
  bool Block() {
    ActionGraphServices& services = ActionGraphServicesSlot().Get();
    // Counted before the call, so a step the shell refuses is included in WorldStepsTaken.
    ++worldSteps_;
    if (!services.RunWorldStep(false)) return false;
    for (uint32_t i = 0; i < count_; ++i) {
      int32_t unit = 0;
      const IntroRecord* record = FindIntroInLoadedUnits(refs_[i].introId, &unit);
      // One missing intro or absent object ends the blocking attempt, and Activate goes on with
      // its own Check and polling.
      if (record == nullptr || IsObjectResident(record->objectId) == nullptr) return false;
      objects_[i] = record->objectId;
    }
    if (Check()) return true;
    // The loop below leaves only by its condition or by break, so the sounds are always resumed. A
    // return placed inside it would leave them paused.
    services.PauseWaitSounds(true);
    bool passed = false;
    // Together with the first step above, one blocking wait asks for at most 301 world steps.
    for (uint32_t step = 0; step < kMostBlockingSteps && !passed; ++step) {
      ++worldSteps_;
      if (!services.RunWorldStep(true)) break;
      passed = Check();
    }
    services.PauseWaitSounds(false);
    services.ReleasePendingWorldObject();
    return passed;
  }

  uint32_t count_;
  bool blocking_;
  bool waitForObjects_;
  // One bit per instance already sent in the current wait; 31 instances fit in the 32 bits.
  uint32_t reported_ = 0;
  // Runs on over all waits of this node and is not reset by a new start.
  uint32_t worldSteps_ = 0;
  AGInstanceRef refs_[kMostInstances];
  // Object ids by instance, filled by Block and read by Check when waitForObjects_ is set.
  uint32_t objects_[kMostInstances] = {};
};

// Removes an instance in one of two ways: permanently through the services, or by queueing its
// removal. Apart from a connected id of 0, the output fires after every request, also when the id
// resolves to nothing, so it does not prove that something was removed.
class AGInstanceDestroy final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;

  AGInstanceDestroy(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1), keepRespawn_(Flag(data, 0)), forGood_(Flag(data, 1)) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 4));
    BindSignalInput(1);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 0)) ref_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, 1)) return;
    // A connected id of 0 names nothing here, not the graph's owner.
    if (ref_.introId == 0 && inputs[0].IsConnected()) return;
    if (Instance* instance = Resolve(*this, ref_)) {
      if (forGood_) {
        ActionGraphServicesSlot().Get().DestroyInstancePermanently(*instance);
      } else {
        // The dead flag is set before the removal is queued, unless the record asks to keep the
        // respawn. An instance without an object component is queued all the same.
        if (!keepRespawn_) {
          if (ObjectComponent* object = GetObjectComponent(instance)) object->stateFlags |= ObjectComponent::kDead;
        }
        QueueInstanceRemoval(*instance);
      }
    }
    Signal(*this, 0);
  }

 private:
  // Only read when forGood_ is false, as a permanent destroy takes the other branch.
  bool keepRespawn_;
  bool forGood_;
  AGInstanceRef ref_;
};

// Resets the script object of an instance. The output depends on the instance alone: one without a
// script component or script object still signals, while an id that resolves to nothing stays
// silent.
class AGInstanceReset final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;

  AGInstanceReset(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data) : ActionGraphNode(graph, typeId, 2, 1) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 0));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 1)) ref_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr) return;
    const ScriptComponent* script = GetScriptComponent(*instance);
    if (ScriptObject* object = script != nullptr ? script->Object() : nullptr) object->Reset();
    Signal(*this, 0);
  }

 private:
  AGInstanceRef ref_;
};

// Input 0 sets the held flag on the instance's object component and input 1 clears it. Nothing
// fires when the instance or its object component is missing.
class AGInstanceKeepAlive final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;

  AGInstanceKeepAlive(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 1) {
    BindSignalInput(0);
    BindSignalInput(1);
    BindUnsignedInput(2, &ref_.introId, Read<uint32_t>(data, 0));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 2)) ref_.cached = {0, 0};
    if (reason != kActivateInputWritten) return;
    Instance* instance = Resolve(*this, ref_);
    ObjectComponent* object = instance != nullptr ? GetObjectComponent(instance) : nullptr;
    if (object == nullptr) return;
    // Both signals can arrive in one activation. They are then handled in input order, so the flag
    // is set, cleared again, and output 0 fires twice.
    for (uint32_t input = 0; input < 2; ++input) {
      if (!Written(*this, input)) continue;
      if (input == 0) object->stateFlags |= ObjectComponent::kHeld;
      else object->stateFlags &= ~ObjectComponent::kHeld;
      Signal(*this, 0);
    }
  }

 private:
  AGInstanceRef ref_;
};

/// Sends a character the event that hangs it onto a zipline (its state control handles it).
class AGInstanceHangToZipline final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;
  static constexpr EventId kHangToZiplineEvent = 0xEA5F666B;

  AGInstanceHangToZipline(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 0));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 1)) ref_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    Instance* character = Resolve(*this, ref_);
    if (character == nullptr) return;
    // The output below only says that the event was sent to a resolved character, not that its
    // state control acted on it.
    GetEventManager()->SendWithoutPayload(kHangToZiplineEvent, character, 0);
    Signal(*this, 0);
  }

 private:
  AGInstanceRef ref_;
};

/// Fades an instance out or in and reports when the fade-out time has passed.
class AGInstanceFadeOut final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 12;

  AGInstanceFadeOut(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 5, 2) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
    BindFloatInput(1, &outSeconds_, Read<float>(data, 4));
    BindSignalInput(2);
    BindFloatInput(3, &inSeconds_, Read<float>(data, 8));
    BindSignalInput(4);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 0)) ref_.cached = {0, 0};
    if (reason == kActivateUpdate) {
      Tick();
      return;
    }
    if (reason != kActivateInputWritten || (!Written(*this, 2) && !Written(*this, 4))) return;
    Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr) return;
    InstanceFades& fades = InstanceFadesSlot().Get();
    // When both fades are requested in one activation the fade-out starts first and the fade-in
    // follows. Output 0 fires for each, and the timer counts from the second.
    if (Written(*this, 2)) {
      fades.FadeOut(*instance, outSeconds_);
      Started();
    }
    if (Written(*this, 4)) {
      fades.FadeIn(*instance, inSeconds_);
      Started();
    }
  }

 private:
  // Shared by both fades: a new start sets the clock back to zero, so a fade that interrupts
  // another yields one completion signal, not two.
  void Started() {
    elapsed_ = 0.0f;
    running_ = true;
    StartUpdates();
    Signal(*this, 0);
  }
  // Either fade is timed against the fade-out time, as the graphs expect.
  void Tick() {
    // A finished fade clears running_ and stays in the update list for one more tick, which
    // removes it here.
    if (!running_) {
      StopUpdates();
      return;
    }
    elapsed_ += FrameMultiplier(false) * kSecondsPerFrame;
    // The time must be exceeded, not just reached: with outSeconds_ at 0.5, an elapsed time of
    // exactly 0.5 waits for another tick.
    if (elapsed_ <= outSeconds_) return;
    running_ = false;
    Signal(*this, 1);
  }

  AGInstanceRef ref_;
  float outSeconds_ = 0.0f;
  // Sets the length of the fade-in itself and plays no part in the timing of output 1.
  float inSeconds_ = 0.0f;
  float elapsed_ = 0.0f;
  bool running_ = false;
};

namespace {

// The array exists for its initialisers, which register each class under its type id during static
// initialisation. Type 176 is registered by hand because its data has a variable tail: the size
// given is only the fixed part, and Make checks the rest.
const int32_t kLifecycleRegistered[] = {
    Add<AGInstanceHangToZipline>(188),
    Add<AGInstanceGiveBirth>(133),
    RegisterActionGraphNodeType(176, InstanceWaitUntilAlive::Make, sizeof(InstanceWaitUntilAlive),
                                InstanceWaitUntilAlive::kDataBytes),
    Add<AGInstanceDestroy>(109),
    Add<AGInstanceReset>(164),
    Add<AGInstanceKeepAlive>(144),
    Add<AGInstanceFadeOut>(112),
};

}  // namespace

}  // namespace zyn::nodes
