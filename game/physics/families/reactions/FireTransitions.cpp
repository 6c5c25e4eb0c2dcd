/*
 * Runs the fire transitions through one shared announcing order: script event, object transition,
 * a step of the caller's, then the stimulus. Starting a fire builds its parts after the
 * announcement, while the three endings release the fire points inside it, before the stimulus
 * goes out. The fire's state sits in the FireRecord that the FlammablePartsSlot service hands out,
 * and a null record is treated as no flammable component.
 */
#include "game/physics/families/reactions/FireTransitions.h"

#include "engine/instance/events/DefaultDispatchers.h"
#include "engine/instance/Instance.h"
#include "game/physics/families/reactions/FlammableParts.h"
#include "game/physics/families/reactions/ReactionMessages.h"

namespace zyn {

namespace {

/// The stimulus value of "any matching reaction".
constexpr float kAnyReaction = -1.0f;
/// A transition that plays no effect.
constexpr int kNoTransitionEffect = -1;
/// The segment field of an effect without a key segment.
constexpr int16_t kNoEffectSegment = -1;

/// Script event, object transition and stimulus: what every transition tells the world.
/// `beforeStimulus` runs between the transition event and the stimulus.
template <class Steps>
void Announce(Instance& instance, int32_t transition, uint32_t stimulusMask, Steps beforeStimulus) {
  FlammablePartsSlot().Get().RaiseTransitionScriptEvent(instance, transition);
  SendObjectTransition(instance, transition, nullptr, 0);
  beforeStimulus();
  const StimulusRecord stimulus = {stimulusMask, 0, 0, kAnyReaction};
  Instance::SendMessage(&instance, kEventPresentStimulus, &stimulus);
}

void PlayTransitionEffect(Instance& instance, int effect) {
  FlammableParts& parts = FlammablePartsSlot().Get();
  const FireRecord* record = parts.Record(instance);
  // An effect id of 0 means the record has none for this transition.
  if (record == nullptr || record->effects[effect] == 0) return;
  int16_t segment = 0;
  // The segment is passed negated: a key found on segment 5 gives -5.
  const int16_t field = parts.FindEffectKeySegment(instance, &segment) ? static_cast<int16_t>(-segment) : kNoEffectSegment;
  parts.PlayEffect(instance, record->effects[effect], field);
}

void EndingTransition(Instance& instance, int32_t transition, uint32_t stimulus, bool burnsOut, int effect) {
  FlammableParts& parts = FlammablePartsSlot().Get();
  Announce(instance, transition, stimulus, [&] {
    if (burnsOut) {
      // Fuel is emptied and the fire points go before the stimulus is sent, so whatever reacts to
      // it finds the fire already ended.
      if (FireRecord* record = parts.Record(instance)) record->fuel = 0.0f;
    }
    parts.ReleaseFirePoints(instance);
  });
  // The record is looked up afresh in there, so a component lost while the stimulus was handled
  // just plays nothing.
  if (effect != kNoTransitionEffect) PlayTransitionEffect(instance, effect);
}

}  // namespace

void DestroyFlammableState(Instance& instance, FireRecord& record) {
  FlammableParts& parts = FlammablePartsSlot().Get();
  parts.ReleaseFirePoints(instance);
  for (void* source : record.fireSources) parts.DestroyFireSource(source);
  // The sources were destroyed above; emptying the list keeps a second call from destroying them
  // again.
  record.fireSources.clear();
  record.fireSources.shrink_to_fit();
}

void ResetFlammableState(Instance& instance, FireRecord& record) {
  FlammableParts& parts = FlammablePartsSlot().Get();
  parts.ReleaseFirePoints(instance);
  // Unlike the teardown, this keeps the sources in the list for the next fire.
  for (void* source : record.fireSources) parts.ResetFireSource(source);
  record.flags &= static_cast<uint8_t>(~(FireRecord::kMayNotStart | FireRecord::kStateMachineBit));
  record.burnTime = 0.0f;
  record.burnTimeTotal = 0.0f;
  record.fuel = record.initialFuel;
  record.fireState = 0;
  record.ignitionPoint = Vector3{};
  record.stimulusTime = 0;
  record.heat = 0.0f;
  record.intensity = record.initialIntensity;
}

void RunFireTransition44(Instance& instance) {
  FlammableParts& parts = FlammablePartsSlot().Get();
  FireRecord* record = parts.Record(instance);
  // Leaves before anything is announced, so a fire that may not start raises no event and no
  // stimulus.
  if (record == nullptr || (record->flags & FireRecord::kMayNotStart) != 0) return;
  Announce(instance, kFireStarts, kFireStartsStimulus, [] {});
  // The stimulus may have reached a handler that changed the component: look again.
  record = parts.Record(instance);
  if (record == nullptr) return;
  const bool atPoint = (record->flags & FireRecord::kIgnitionPointValid) != 0;
  parts.StartFire(instance, atPoint ? &record->ignitionPoint : nullptr);
  parts.CreateFirePoints(instance);
  parts.EmitImmediateStimulus(instance);
  record->intensity = 0.0f;
  PlayTransitionEffect(instance, FireRecord::kStartEffect);
}

void RunFireTransition46(Instance& instance) {
  // The only ending that zeroes the fuel; a fire put out or doused keeps what it had left.
  EndingTransition(instance, kFireBurnsOut, kFireBurnsOutStimulus, true, FireRecord::kBurntOutEffect);
}

void RunFireTransition47(Instance& instance) {
  EndingTransition(instance, kFireIsPutOut, kFireIsPutOutStimulus, false, FireRecord::kPutOutEffect);
}

void RunFireTransition48(Instance& instance) {
  EndingTransition(instance, kFireIsDoused, kFireIsDousedStimulus, false, kNoTransitionEffect);
}

bool IsFireAuthority(Instance& instance) {
  FlammableParts& parts = FlammablePartsSlot().Get();
  // Without a record or a network object there is nobody to share the fire with, so this station
  // drives it.
  if (parts.Record(instance) == nullptr || !parts.HasNetworkObject(instance)) return true;
  return parts.ParentIsSettledMasterPlayer(instance) || parts.OwnIsSettledMaster(instance);
}

}  // namespace zyn
