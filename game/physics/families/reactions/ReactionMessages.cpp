/*
 * Turns an incoming message into a change of one object's ReactionState. HandleReactionMessage
 * picks a branch by event id, and the helpers above it convert the payload into event bits and a
 * value, or look up a state or reaction record by id or index. Values go through AddEventValue
 * first and then to a trigger, which may fire a reaction and leave its next state pending. The
 * animation-end and interact-end messages later enter that pending state. The instigator is shared
 * through state.lastInstigator, either for one message or for a whole interaction.
 */
#include "game/physics/families/reactions/ReactionMessages.h"

#include <cstring>
#include <span>

#include "engine/instance/events/DefaultDispatchers.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/FlammableComponent.h"
#include "game/physics/collision/ContactMessages.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "game/physics/families/reactions/FlammableParts.h"
#include "game/physics/families/thrown/PortableFamily.h"
#include "game/physics/families/reactions/ReactionCore.h"
#include "game/physics/families/reactions/ReactionState.h"
#include "game/physics/families/reactions/ReactionStateHost.h"
#include "game/physics/families/reactions/ReactionTriggers.h"
#include "game/physics/families/spawning/SpawnFromRecord.h"
#include "game/physics/families/spawning/TaggedRecordNumbering.h"

namespace zyn {

namespace {

/// The external-force kind word that adds kReactionForceKindSix.
constexpr uint32_t kForceKindSix = 6;
/// Offset of a tagged record's id.
constexpr size_t kTaggedIdOffset = 2;

/// Sets the instigator for the length of one message, when none is set.
class InstigatorScope {
 public:
  InstigatorScope(ReactionState& state, Instance* instigator) : state_(state) {
    // An instigator already in place, such as the one an interaction left, wins over the message's
    // source. set_ records whether this scope wrote the pointer, so the destructor does not clear
    // somebody else's.
    if (state_.lastInstigator == nullptr && instigator != nullptr) {
      state_.lastInstigator = instigator;
      set_ = true;
    }
  }
  ~InstigatorScope() {
    if (set_) state_.lastInstigator = nullptr;
  }
  InstigatorScope(const InstigatorScope&) = delete;
  InstigatorScope& operator=(const InstigatorScope&) = delete;

 private:
  ReactionState& state_;
  bool set_ = false;
};

void AddAndTrigger(ReactionState& state, Instance& instance, uint32_t bits, float value) {
  // The order matters: AddEventValue refreshes lastAccumulated, which the trigger then compares
  // with accumulated thresholds. The value is added even while the state is disarmed and the
  // trigger refuses.
  state.AddEventValue(bits, value);
  TriggerReactionByValue(state, instance, bits, 0, value);
}

/// The address of the tagged record with `id` in `list`, or 0.
uint32_t FindTaggedRecord(std::span<const std::byte> list, size_t recordSize, uint16_t tag, int32_t id) {
  const size_t count = CountTaggedRecords(list, recordSize, tag);
  for (size_t i = 0; i < count; ++i) {
    int16_t recordId;
    // The id is copied out bytewise, so the record needs no alignment. With 64-byte records,
    // record 2 has its id at byte 130. An id outside the int16_t range matches nothing.
    std::memcpy(&recordId, list.data() + i * recordSize + kTaggedIdOffset, sizeof(recordId));
    if (recordId == id) return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(list.data() + i * recordSize));
  }
  return 0;
}

void OnTakeDamage(ReactionState& state, Instance& instance, const DamageMessage& damage) {
  InstigatorScope scope(state, damage.source);
  const float amount = damage.amount;
  const int32_t type = damage.kind;  // the damage type
  // The range test comes first because a shift by a negative count or by 32 and more is undefined.
  // Type 3 tests bit 0x8, which is set when a reaction of the entered state lists type 3.
  if (type >= 0 && type < 32 && (state.damageTypeMask & (1u << type)) != 0) {
    TriggerDamageReaction(state, instance, type, amount);
  }
  // Every hit is summed here, whether or not a typed reaction fired. UpdateReactions later offers
  // the sum to the reactions that list no damage type, by which time this scope's instigator is
  // gone.
  state.accumulatedDamage += amount;
}

void OnStrongContacts(ReactionState& state, Instance& instance, const ContactRecordsPayload& contacts) {
  if ((state.armedMask & kReactionForce) == 0 || contacts.records == nullptr) return;
  for (uint32_t i = 0; i < contacts.count; ++i) {
    const ContactPoint& contact = contacts.records[i];
    // The limit is a squared speed, so no root is needed: it corresponds to a relative speed of
    // about 1.6. Each contact that passes adds its own impulse, and once one fires, the rest still
    // accumulate but cannot fire until a state is entered again.
    if (contact.relativeVelocity.LengthSquared() < kForceContactSpeedSquared) continue;
    AddAndTrigger(state, instance, kReactionForce, GetMultibodyClient().ComputeLinearContactImpulse(contact));
  }
}

void OnFireSpread(ReactionState& state, Instance& instance, Instance* neighbour) {
  FlammableParts& fire = FlammablePartsSlot().Get();
  const FireRecord* own = fire.Record(instance);
  // An instance with its own fire record must be above the floor: state 4 is turned away, state 5
  // goes on. An instance without a record is not held back here.
  if (own != nullptr && own->fireState <= kFireStateSpreadFloor) return;
  const FireRecord* burning = neighbour != nullptr ? fire.Record(*neighbour) : nullptr;
  if (burning == nullptr) return;
  // The burning neighbour's spread distance decides, not the receiver's. The negated comparison
  // also rejects a distance that is not a number.
  if (!(Distance(instance.position, neighbour->position) <= burning->spreadDistance)) return;
  AddAndTrigger(state, instance, kReactionFireSpread, burning->fireValue);
}

void OnStimulus(ReactionState& state, Instance& instance, const StimulusRecord& stimulus) {
  // Both masks count as one set of events. For example, 0x400 and 0x4000 give 0x4400, where either
  // bit can match a reaction but the value goes only to the accumulator of the lower one, bit 10.
  const uint32_t bits = stimulus.mask | stimulus.secondMask;
  if (stimulus.value >= 0.0f) {
    state.AddEventValue(bits, stimulus.value);
    TriggerReactionByValue(state, instance, bits, stimulus.flags, stimulus.value);
  } else {
    // A negative value is a signal and not an amount, so nothing is accumulated and no threshold
    // is compared.
    TriggerReactionAny(state, instance, bits, stimulus.flags);
  }
}

void OnInteract(ReactionState& state, Instance& instance, const InteractPayload& interact) {
  // No scope is used here: the interactor stays on record after this message, until the
  // interact-end message or a reset clears it. A null interactor overwrites an earlier one.
  state.lastInstigator = interact.interactor;
  const bool flagged = interact.interactor != nullptr && ReactionCoreSlot().Get().IsFlaggedInteractor(*interact.interactor);
  const uint32_t bits = flagged ? kReactionInteractFlagged : kReactionInteract;
  // The interaction's data word is the value; reactions with threshold 0 do not depend on it.
  TriggerReactionNearest(state, instance, bits, 0, static_cast<float>(interact.data), 0);
}

void OnChangeState(ReactionState& state, Instance& instance, int32_t id) {
  const uint32_t word =
      FindTaggedRecord(ReactionStateHostSlot().Get().StateList(instance), kStateRecordSize, kStateRecordTag, id);
  if (const ReactionStateDef* found = state.table.State(Ptr32<const ReactionStateDef>::FromWord(word))) {
    // Enter rebuilds the masks and restarts the state timer but keeps the accumulators, unlike
    // ApplyState. When the table yields no state for the id, the current one stays.
    state.Enter(instance, found);
  }
}

void OnInvokeReaction(ReactionState& state, Instance& instance, int32_t id) {
  const uint32_t word = FindTaggedRecord(ReactionStateHostSlot().Get().ReactionList(instance), kReactionRecordSize,
                                         kReactionRecordTag, id);
  if (const ReactionDef* found = state.table.ReactionAt(Ptr32<const ReactionDef>::FromWord(word))) {
    // The reaction fires whatever the armed mask and its thresholds say.
    ForceReaction(state, instance, *found);
  }
}

void OnRestore(ReactionState& state, Instance& instance, const ReactionSaveData& saved) {
  const std::span<std::byte> list = ReactionStateHostSlot().Get().StateList(instance);
  const size_t count = CountTaggedRecords(list, kStateRecordSize, kStateRecordTag);
  // The saved index counts records from the start of the list, so it is checked against the
  // present number of tagged records. A negative or too large index leaves the state alone, while
  // the spawner link below is still restored.
  if (saved.stateIndex >= 0 && static_cast<size_t>(saved.stateIndex) < count) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(list.data()) + static_cast<size_t>(saved.stateIndex) * kStateRecordSize;
    if (const ReactionStateDef* entry =
            state.table.State(Ptr32<const ReactionStateDef>::FromWord(static_cast<uint32_t>(at)))) {
      state.Enter(instance, entry);
    }
  }
  state.spawnerIntroId = saved.spawnerIntroId;
  if (saved.spawnerIntroId != ReactionState::kNoIntro) {
    ReactionCoreSlot().Get().LinkIntroToSpawner(instance, saved.spawnerIntroId);
  }
}

template <class Payload>
const Payload& As(const void* data) {
  // The event id is the only evidence of the payload's type, and the callers test for null before
  // they dereference.
  return *static_cast<const Payload*>(data);
}

}  // namespace

bool HandleReactionMessage(ReactionState& state, Instance& instance, EventId id, const void* data) {
  ReactionCore& core = ReactionCoreSlot().Get();
  if (id == kEventTakeDamage) {
    if (data != nullptr) OnTakeDamage(state, instance, As<DamageMessage>(data));
  } else if (id == kHitFeedbackEvent) {
    if (data != nullptr) {
      const auto& force = As<HitFeedbackMessage>(data);
      InstigatorScope scope(state, force.instance);
      AddAndTrigger(state, instance, kReactionForce, force.impulse);
    }
  } else if (id == kEventApplyExternalForces) {
    if (data == nullptr) return true;
    // The landed force record carries neither its source nor a kind word, so the kind-6 bit
    // (kReactionForceKindSix) is never added from here.
    AddAndTrigger(state, instance, kReactionForce, As<ExternalForces>(data).impulse.Length());
  } else if (id == kRigidBodyContactNotify) {
    if (data != nullptr) OnStrongContacts(state, instance, As<ContactRecordsPayload>(data));
  } else if (id == kEventElectrify) {
    if (data != nullptr) AddAndTrigger(state, instance, kReactionElectricity, As<ElectrifyPayload>(data).value);
  } else if (id == kFlammableSpreadMessage) {
    // For this message the data pointer is the neighbour instance itself, and OnFireSpread handles
    // null.
    OnFireSpread(state, instance, static_cast<Instance*>(const_cast<void*>(data)));
  } else if (id == kEventPresentStimulus) {
    if (data != nullptr) OnStimulus(state, instance, As<StimulusRecord>(data));
  } else if (id == kEventInteract || id == kEventInteractStart) {
    if (data != nullptr) OnInteract(state, instance, As<InteractPayload>(data));
  } else if (id == kEventInteractEnd) {
    // The pending state is entered before the instigator is cleared, so OnStateEntered still runs
    // with the interactor on record.
    if (state.currentState != nullptr) state.EnterPending(instance);
    state.lastInstigator = nullptr;
  } else if (id == kEventChangeState) {
    if (data != nullptr) OnChangeState(state, instance, As<int32_t>(data));
  } else if (id == kEventInvokeReaction) {
    if (data != nullptr) OnInvokeReaction(state, instance, As<int32_t>(data));
  } else if (id == kEventAnimationDone || id == kEventAnimationRollOver) {
    // The hook depends on the base state's flags, not on those of the current state.
    if (state.baseState != nullptr && (state.baseState->flags & ReactionStateDef::kRunsAnimationEndHook) != 0) {
      core.RunAnimationEndHook(instance);
    }
    // This completes a reaction whose animation delayed its next state. It also runs when no
    // reaction fired, and then re-enters the current state, which re-arms it and restarts its
    // timer.
    if (state.currentState != nullptr) state.EnterPending(instance);
  } else if (id == kEventSpawned) {
    const SpawnedMessage* spawned = static_cast<const SpawnedMessage*>(data);
    if (spawned != nullptr && spawned->source != nullptr) state.spawnerIntroId = core.IntroId(*spawned->source);
  } else if (id == kEventInstanceIntroduced || id == kEventInstanceBirthed) {
    core.RegisterMarkup(instance,
                        state.baseState != nullptr && (state.baseState->flags & ReactionStateDef::kMarkupFlag) != 0);
  } else if (id == kEventControlSaveData) {
    if (data != nullptr) OnRestore(state, instance, As<ReactionSaveData>(data));
  } else {
    return false;
  }
  // A recognised id counts as consumed even when its payload was null or no reaction fired.
  return true;
}

}  // namespace zyn
