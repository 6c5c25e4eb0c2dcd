// Instance nodes that read and change health: health and damage in all their modes, the
// health states, and the last damage an instance received.
//
//   90 AGHealthAndDamageNode      134 Instance_HealthState      105 Instance_DamageData

#include <cmath>

#include "engine/core/math/Vector.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/collision/CollisionPrimRef.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/actiongraph/nodes/instance/ObjectScriptCalls.h"
#include "game/components/parts/PrimitiveSwitches.h"

namespace zyn::nodes {

/// Reads, changes, damages, kills and tests the health of an instance; the mode in its data
/// chooses the action and the ports.
class AGHealthAndDamageNode final : public ActionGraphNode {
 public:
  /// Mode 8 reads the record furthest, to its two last damage words.
  static constexpr uint32_t kDataBytes = 52;
  // Modes run from 0 to 16. This count sizes both port tables and bounds the check in Activate, so
  // a new mode needs an entry in each table, a case in Apply and, for inputs past the first two, a
  // case in the constructor.
  static constexpr uint32_t kModes = 17;
  /// The kill: damage type, flag bits (timer ignored, raw) and its fifth word.
  static constexpr int32_t kKillDamageType = 21;
  static constexpr uint32_t kKillFlags = DamageInfo::kIgnoresTimer | DamageInfo::kRaw;
  static constexpr uint32_t kKillResponse = 1;
  /// The method of the instance's script that mode 9 hands its bool to.
  static constexpr const char kScriptFlagMethod[] = "GraphHealthFlag";

  // The base class is built before mode_, so the mode is read from the data again for each port
  // count. The words from byte 8 on mean different things by mode: byte 8 is an amount in mode 3,
  // a source id in mode 7, a bool in mode 9 and a float in mode 16.
  AGHealthAndDamageNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, InputsOf(Read<uint32_t>(data, 0)), OutputsOf(Read<uint32_t>(data, 0))),
        mode_(Read<uint32_t>(data, 0)),
        kind_(Read<uint32_t>(data, 44)),
        response_(Read<uint32_t>(data, 48)) {
    BindSignalInput(0);
    BindUnsignedInput(1, &target_.introId, Read<uint32_t>(data, 4));
    switch (mode_) {
      case 3: case 4: case 5: case 6: case 11:
        BindIntInput(2, &amount_, Read<int32_t>(data, 8));
        BindBoolInput(3, &flag_, Flag(data, 12));
        break;
      case 7:
        BindUnsignedInput(2, &source_.introId, Read<uint32_t>(data, 8));
        break;
      case 8:
        BindIntInput(2, &amount_, Read<int32_t>(data, 8));
        BindIntInput(3, &damageType_, Read<int32_t>(data, 12));
        BindUnsignedInput(4, &source_.introId, Read<uint32_t>(data, 16));
        BindUnsignedInput(5, &value_, Read<uint32_t>(data, 20));
        BindBoolInput(6, &flag_, Flag(data, 24));
        BindVectorInput(7, direction_, Read<float>(data, 28), Read<float>(data, 32), Read<float>(data, 36));
        BindIntInput(8, &primitive_, Read<int32_t>(data, 40));
        break;
      case 9: case 12:
        BindBoolInput(2, &flag_, Flag(data, 8));
        break;
      case 16:
        BindFloatInput(2, &seconds_, Read<float>(data, 8));
        break;
      default:
        break;
    }
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    // A write to input 1 changes only the id, so the cached handle is dropped here for Resolve to
    // look the target up again. This comes before the test of input 0, or a target written without
    // a trigger would leave the old handle in use at the next one.
    if (Written(*this, 1)) target_.cached = {0, 0};
    if (!Written(*this, 0) || mode_ >= kModes) return;
    Instance* instance = Resolve(*this, target_);
    if (instance == nullptr) {
      // Only the alive test answers for a missing instance: it sends false on output 1, but
      // neither output 0 nor the branch outputs 2 and 3 fire.
      if (mode_ == 15) SendBool(*this, 1, false);
      return;
    }
    HealthComponent* health = HealthOf(instance);
    // Apply uses the component unchecked in the other modes, so they stop here without one and
    // output 0 stays silent. Mode 8 goes on because Damage has its own path for null.
    if (health == nullptr && mode_ != 8) return;
    Apply(*instance, health);
    Signal(*this, 0);
  }

 private:
  // Static, as it runs before the node's members exist. Each entry must be one more than the
  // highest input the constructor binds for that mode: mode 8 binds inputs 0 to 8 and has 9.
  static uint32_t InputsOf(uint32_t mode) {
    constexpr uint8_t kInputs[kModes] = {2, 2, 2, 4, 4, 4, 4, 3, 9, 3, 2, 4, 3, 2, 2, 2, 3};
    return mode < kModes ? kInputs[mode] : 2;
  }
  static uint32_t OutputsOf(uint32_t mode) {
    // Output 0 is the signal that the action ran. Modes that read a value add output 1 for it, and
    // mode 15 adds outputs 2 and 3 for alive and dead.
    constexpr uint8_t kOutputs[kModes] = {2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 2, 2, 4, 1};
    return mode < kModes ? kOutputs[mode] : 1;
  }
  // The health component that stands for an instance: a composite with exactly one live
  // section answers with that section's; anything else with its own.
  static HealthComponent* HealthOf(Instance* instance) {
    if (IsCompositeOwner(*instance)) {
      const UberObjectComposite* composite = UberObjectComposite::FromInstance(instance);
      if (composite->sections.size() == 1) {
        // If the single section has no instance, the composite owner itself is asked for its
        // component.
        if (Instance* section = composite->GetSectionInstance(0)) instance = section;
      }
    }
    return FindHealthComponent(instance);
  }
  // Truncates, so 2 points of 3 read as 66, and 1 point of 200 reads as 0 although mode 15 still
  // reports that instance as alive.
  static int32_t PercentOf(float fraction) { return static_cast<int32_t>(fraction * 100.0f); }
  // Truncated, as the change of health is counted in whole points.
  int32_t PartOfMaximum(const HealthComponent& health) const {
    // An amount of 25 with a maximum of 150 gives 37.5 and so 37; an amount of -25 gives -37, as
    // the cast cuts toward zero.
    return static_cast<int32_t>(static_cast<float>(amount_) / 100.0f * static_cast<float>(health.maximumHealth));
  }
  void Change(HealthComponent& health, int32_t delta) {
    // The last damage is blanked before the change is applied, so the record of an earlier hit is
    // not taken for the cause of this one.
    health.lastDamage = DamageInfo{};
    health.ApplyHealthChange(delta, false, nullptr, flag_ != 0);
  }

  void Apply(Instance& instance, HealthComponent* health) {
    switch (mode_) {
      case 0: SendInt(*this, 1, health->currentHealth); break;
      case 1: SendInt(*this, 1, PercentOf(health->HealthFraction())); break;
      case 2: SendInt(*this, 1, health->maximumHealth); break;
      // Modes 3 and 4 set health by turning the wanted value into a difference: 80 wanted at 100
      // current is a change of -20. Modes 5 and 6 pass the amount on as the change itself, so a
      // negative one lowers health.
      case 3: Change(*health, amount_ - health->currentHealth); break;
      case 4: Change(*health, PartOfMaximum(*health) - health->currentHealth); break;
      case 5: Change(*health, amount_); break;
      case 6: Change(*health, PartOfMaximum(*health)); break;
      case 7: Kill(*health); break;
      case 8: Damage(instance, health); break;
      case 9: HandToScript(instance); break;
      case 10: SendInt(*this, 1, PercentOf(health->FractionInState())); break;
      case 11:
        // The record is blanked as in Change, which this mode bypasses. The amount is a percentage
        // within the current state, so 40 is passed on as 0.4.
        health->lastDamage = DamageInfo{};
        health->SetHealthInState(static_cast<float>(amount_) / 100.0f);
        break;
      case 12:
        // Only the pause bit is touched; the other bits of the flag word keep their values.
        health->flagWord = flag_ != 0 ? health->flagWord | HealthComponent::kRegenerationPaused
                                      : health->flagWord & ~HealthComponent::kRegenerationPaused;
        break;
      case 13: SendInt(*this, 1, static_cast<int32_t>(health->currentState)); break;
      case 14: SendInt(*this, 1, static_cast<int32_t>(health->StateCount())); break;
      case 15: {
        // Health of exactly 0 counts as dead. One of outputs 2 and 3 fires, and output 1 carries
        // the same answer as a bool.
        const bool alive = health->currentHealth > 0;
        Signal(*this, alive ? 2 : 3);
        SendBool(*this, 1, alive);
        break;
      }
      case 16: health->StartTimer(seconds_); break;
      default: break;
    }
  }
  // The source is attached only when the target was named (not the graph's owner by id 0).
  void Kill(HealthComponent& health) {
    // Activate drops only the target's cached handle, so the source's is dropped here; otherwise a
    // source id written to input 2 after an earlier kill could go unnoticed.
    source_.cached = {0, 0};
    DamageInfo damage;
    // The kill is sent as a hit worth the whole maximum, whatever health is left, and goes through
    // ReceiveDamage instead of a direct health change.
    damage.amount = health.maximumHealth;
    damage.damageType = kKillDamageType;
    damage.flags |= kKillFlags;
    damage.response = kKillResponse;
    if (target_.introId != 0) damage.SetSourceInstance(Resolve(*this, source_));
    health.ReceiveDamage(damage);
  }
  void Damage(Instance& instance, HealthComponent* health) {
    DamageInfo damage;
    damage.amount = amount_;
    damage.damageType = damageType_;
    damage.SetSourceInstance(Resolve(*this, source_));
    // The node has no input for a hit point, so the instance's own position is used.
    damage.hitPosition = instance.position;
    damage.direction = VectorOf(direction_);
    damage.kind = kind_;
    damage.response = response_;
    if (flag_ != 0) damage.flags |= DamageInfo::kRaw;
    // The hit primitive: the one of the current model that carries the id, with its kind
    // and sub group; without one the id alone.
    damage.collisionGroup = primitive_;
    if (const CollisionPrimRef* hit = FindCollisionPrimById(instance, primitive_)) {
      damage.primitive = hit;
      damage.partIndices[0] = hit->Kind();
      damage.partIndices[1] = CollisionPrimRef::GetSubGroup(*hit);
    }
    // With no health component there is no health to take, so the hit is only announced. The
    // source is looked up from the handle stored in the record just above.
    if (health != nullptr) health->ReceiveDamage(damage);
    else NotifyReceiveDamage(GetInstance(damage.source), &instance, damage);
  }

  void HandToScript(Instance& instance) const {
    // An instance without a script object gets no call, yet Activate still fires output 0.
    ScriptObject* script = ScriptObjectOfInstance(&instance);
    const uint32_t word = flag_ != 0 ? 1 : 0;
    if (script != nullptr) CallObjectScript(*script, kScriptFlagMethod, 1, &word);
  }

  uint32_t mode_;
  uint32_t kind_;
  uint32_t response_;
  AGInstanceRef target_;
  AGInstanceRef source_;
  // Points in modes 3, 5 and 8; a percentage in modes 4, 6 and 11.
  int32_t amount_ = 0;
  int32_t damageType_ = 0;
  uint32_t value_ = 0;
  // Its meaning follows the mode: the last argument of the health change in modes 3 to 6, raw
  // damage in 8, the script's argument in 9 and the regeneration pause in 12.
  uint8_t flag_ = 0;
  float direction_[3] = {};
  int32_t primitive_ = -1;
  float seconds_ = 0.0f;
};

/// Sets or tests the health state of an instance (or of a section of a composite).
class Instance_HealthState final : public ActionGraphNode {
 public:
  // Sized for the longer layout, whose last word starts at byte 20.
  static constexpr uint32_t kDataBytes = 24;
  static constexpr uint32_t kSetState = 0;
  static constexpr uint32_t kSectionLayout = 1;
  static constexpr int32_t kNoState = -1;

  // The word at byte 8 picks the layout. With 1, byte 16 holds the section and byte 20 the state;
  // with another value there is no section and byte 16 holds the state. Any operation other than
  // kSetState is a test and gets three outputs.
  Instance_HealthState(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, Read<uint32_t>(data, 0) == kSetState ? 1 : 3),
        operation_(Read<uint32_t>(data, 0)),
        injuredFirst_(Flag(data, 12)),
        section_(Read<uint32_t>(data, 8) == kSectionLayout ? Read<int32_t>(data, 16) : -1),
        state_(Read<int32_t>(data, Read<uint32_t>(data, 8) == kSectionLayout ? 20 : 16)) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 4));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    if (Written(*this, 1)) ref_.cached = {0, 0};
    Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr) return;
    // A section number counts only for an instance driven as a composite; a plain instance is used
    // as it is. A composite without that section ends the activation and does not fall back to the
    // whole.
    if (section_ >= 0 && (instance->flags & Instance::kUberDriven) != 0) {
      const UberObjectComposite* composite = UberObjectComposite::FromInstance(instance);
      instance = composite != nullptr ? composite->GetSectionInstance(section_) : nullptr;
      if (instance == nullptr) return;
    }
    HealthComponent* health = FindHealthComponent(instance);
    if (health == nullptr || state_ == kNoState) return;
    // Negative states other than -1 become huge when unsigned, so the comparisons with StateCount
    // below reject them too.
    const uint32_t state = static_cast<uint32_t>(state_);
    if (operation_ == kSetState) {
      if (injuredFirst_ && (health->flagWord & HealthComponent::kInjured) == 0) {
        health->SetInjured(true, true);
        // The flag is read again because the request may not have taken effect. If the instance is
        // still not injured, no state is forced and no output fires.
        if ((health->flagWord & HealthComponent::kInjured) == 0) return;
      }
      // With 3 states only 0 to 2 reach ForceState, and output 0 fires only when that call reports
      // success.
      if (state < health->StateCount() && health->ForceState(state)) Signal(*this, 0);
      return;
    }
    // A state the component does not have sends nothing at all, not even a negative result.
    if (state < health->StateCount()) SendComparison(*this, state == health->currentState);
  }

 private:
  uint32_t operation_;
  bool injuredFirst_;
  int32_t section_;
  int32_t state_;
  AGInstanceRef ref_;
};

/// Reports the last damage an instance received and whether it passes the node's filter.
class Instance_DamageData final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 29;
  static constexpr uint32_t kAnyInstance = 0xFFFFFFFF;

  // A filter value that differs from its neutral one, -1 for the type and 0 for the fourth word,
  // switches its test on by itself; the flag bytes are needed only to match the neutral value. The
  // two match members read the value before them, so the declaration order has to stay.
  Instance_DamageData(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 5, 12),
        smallestAmount_(Read<int32_t>(data, 12)),
        damageType_(Read<int32_t>(data, 16)),
        matchType_(Flag(data, 20) || damageType_ != -1),
        fourthWord_(Read<uint32_t>(data, 24)),
        matchFourth_(Flag(data, 28) || fourthWord_ != 0) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 0));
    BindUnsignedInput(2, &sourceId_, Read<uint32_t>(data, 4));
    BindUnsignedInput(3, &targetId_, Read<uint32_t>(data, 8));
    BindIntInput(4, &unused_, 0);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    if (Written(*this, 1)) ref_.cached = {0, 0};
    Instance* instance = Resolve(*this, ref_);
    if (!UseFirstSection(&instance)) return;
    const HealthComponent* health = FindHealthComponent(instance);
    // Ids written to inputs 1 to 3 without a trigger are only kept for the next report.
    if (health == nullptr || !Written(*this, 0)) return;
    const DamageInfo& last = health->lastDamage;
    const Instance* source = GetInstance(last.source);
    const Instance* target = GetInstance(last.target);
    Signal(*this, 0);
    // The filter decides only between outputs 1 and 2. The values below are sent either way,
    // except that a source or target that cannot be found leaves its id output unsent.
    Signal(*this, Matches(last, source, target) ? 1 : 2);
    if (source != nullptr) SendUnsigned(*this, 3, source->uniqueId);
    if (target != nullptr) SendUnsigned(*this, 4, target->uniqueId);
    SendInt(*this, 5, last.collisionGroup);
    SendFloat(*this, 6, static_cast<float>(last.amount));
    SendFloat(*this, 7, static_cast<float>(last.damageTotal));
    SendVector(*this, 8, last.hitPosition);
    SendVector(*this, 9, last.direction);
    SendInt(*this, 10, last.damageType);
    SendInt(*this, 11, static_cast<int32_t>(last.mode));
  }

 private:
  // An id that names no live instance matches anything, as -1 does.
  static bool InstanceMatches(uint32_t id, const Instance* actual) {
    // The lookup is made for each report, so an id begins to filter once its instance exists. From
    // then on, damage with no known source or target fails that test.
    if (id == kAnyInstance || FindInstanceByIntroID(id) == nullptr) return true;
    return actual != nullptr && actual->uniqueId == id;
  }
  bool Matches(const DamageInfo& last, const Instance* source, const Instance* target) const {
    // The limit is inclusive: with 10 set, damage of 10 passes and 9 does not.
    if (last.amount < smallestAmount_) return false;
    if (matchType_ && last.damageType != damageType_) return false;
    // This is the same word that output 11 reports.
    if (matchFourth_ && last.mode != fourthWord_) return false;
    return InstanceMatches(sourceId_, source) && InstanceMatches(targetId_, target);
  }

  int32_t smallestAmount_;
  int32_t damageType_;
  bool matchType_;
  uint32_t fourthWord_;
  bool matchFourth_;
  AGInstanceRef ref_;
  uint32_t sourceId_ = 0;
  uint32_t targetId_ = 0;
  int32_t unused_ = 0;
};

namespace {

// Filling this array during static initialisation is what calls Add for each class; the numbers
// are the type ids listed at the top of the file.
const int32_t kHealthRegistered[] = {
    Add<AGHealthAndDamageNode>(90),
    Add<Instance_HealthState>(134),
    Add<Instance_DamageData>(105),
};

}  // namespace

}  // namespace zyn::nodes
