// The frame's joint pass of a composite: break thresholds, rope stepping and the ropes'
// renderables; and the rope ends the rope makers and the stepping share.

#include "engine/core/math/Vector.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/Instance.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/instance/components/uberjoints/UberJointDefinition.h"
#include "engine/instance/components/uberjoints/UberJointList.h"

namespace zyn {

namespace {

// Anchors this much further apart than the rest length draw the rope straight.
constexpr float kTautStretch = 1.05f;

// Runs the event on `state`'s way up (measure at or over) or down (threshold over measure).
void CrossThreshold(UberJointParts& parts, Instance& receiver, const UberJointDefinition& definition, const Vector3& at,
           float measure, float threshold, uint8_t& state, uint32_t overEvent, uint32_t backEvent) {
  // The state byte makes each crossing run its event once. With a threshold of 10 and state 0,
  // measures 9, 10, 12, 9 run the over event at 10, nothing at 12 and the back event at the last
  // 9. A measure equal to the threshold counts as over.
  if (measure >= threshold && state == 0) {
    parts.RunJointEvent(receiver, definition, overEvent, at);
    state = 1;
  } else if (threshold > measure && state == 1) {
    parts.RunJointEvent(receiver, definition, backEvent, at);
    state = 0;
  }
}

}  // namespace

// Works out both rope ends from the definition's markers, for ropes that have no joint to ask for
// anchors. On false `ends` has not been written, so a caller must not use it.
bool RopeEndFrames(const UberObjectComposite& composite, const UberJointDefinition& definition,
                   const Instance* other, const uint8_t markers[2], UberRopeEnds& ends) {
  UberJointParts& parts = UberJointPartsSlot().Get();
  // Both marker bytes must be set for `other` to replace section A; with just one of them the
  // definition's section A is used and `other` is ignored.
  const bool otherStandsIn =
      other != nullptr && markers[0] != UberJointList::kNoMarker && markers[1] != UberJointList::kNoMarker;
  const Instance* a = otherStandsIn
                          ? other
                          : composite.GetSectionInstance(DefinitionWord<int32_t>(definition, UberRopeLayout::kSectionA));
  const Instance* b = composite.GetSectionInstance(DefinitionWord<int32_t>(definition, UberRopeLayout::kSectionB));
  // End B must have an instance with a body. End A may have no instance at all, but if it has one,
  // that one needs a body too.
  if (b == nullptr || !parts.HasBody(*b) || (a != nullptr && !parts.HasBody(*a))) return false;
  UberMarkerRef endA = {a, a, DefinitionWord<uint8_t>(definition, UberRopeLayout::kGroupA),
                        DefinitionWord<uint8_t>(definition, UberRopeLayout::kIndexA)};
  if (otherStandsIn) {
    endA.group = markers[0];
    endA.index = markers[1];
  }
  // Without an instance for end A, the marker is looked up on the composite's owner, and section B
  // places it when the selector asks for B's frame. holderA then stays null in the result.
  if (a == nullptr) {
    endA.modelOf = composite.owner;
    const bool onB = DefinitionWord<uint32_t>(definition, UberRopeLayout::kSelectorA) == UberRopeLayout::kSectionBFrame;
    endA.placedBy = onB ? b : nullptr;
  }
  const UberMarkerRef endB = {b, b, DefinitionWord<uint8_t>(definition, UberRopeLayout::kGroupB),
                              DefinitionWord<uint8_t>(definition, UberRopeLayout::kIndexB)};
  ends.a = parts.MarkerPosition(endA);
  ends.b = parts.MarkerPosition(endB);
  ends.velocityA = parts.BodyVelocity(a);
  ends.velocityB = parts.BodyVelocity(b);
  ends.holderA = a;
  ends.holderB = b;
  return true;
}

void UberJointList::RunPass(UberObjectComposite& composite) {
  if (entries_.empty()) return;
  // The renderables are refreshed last, after StepRopes has set the ends and stepped the ropes, so
  // they are not a frame behind.
  RunThresholds(composite);
  StepRopes(composite);
  UberJointParts& parts = UberJointPartsSlot().Get();
  for (const auto& entry : entries_) {
    if (IsRopeKind(entry->definition->kind) && entry->parts.renderable != nullptr)
      parts.RefreshRopeRenderable(entry->parts, *entry->definition);
  }
}

void UberJointList::RunThresholds(UberObjectComposite& composite) {
  UberJointParts& parts = UberJointPartsSlot().Get();
  for (const auto& entry : entries_) {
    const UberJointDefinition& definition = *entry->definition;
    if (definition.usesThresholds == 0 || entry->parts.joint == nullptr) continue;
    // The one choice of side decides both which section receives the events and which of the
    // joint's anchors gives their position.
    const bool sideB = definition.thresholdReceiver == UberJointDefinition::kReceiverB;
    Instance* receiver = composite.GetSectionInstance(sideB ? definition.sectionB : definition.sectionA);
    // Skipping here leaves both state bytes as they were, so a crossing is still pending when the
    // receiver can be found in a later pass.
    if (receiver == nullptr) continue;
    const Vector3 at = parts.WorldAnchor(entry->parts.joint, sideB);
    float linear = 0.0f;
    float angular = 0.0f;
    parts.Measure(entry->parts.joint, linear, angular);
    // Angular and linear crossings keep separate states in the entry, so one pass can run an event
    // for each, the angular one first.
    CrossThreshold(parts, *receiver, definition, at, angular, definition.angularThreshold, entry->angularState,
          kAngularOverEvent, kAngularBackEvent);
    CrossThreshold(parts, *receiver, definition, at, linear, definition.linearThreshold, entry->linearState,
          kLinearOverEvent, kLinearBackEvent);
  }
}

void UberJointList::StepRopes(UberObjectComposite& composite) {
  UberJointParts& parts = UberJointPartsSlot().Get();
  const float scale = GetFrameTimeScale().Get();
  for (const auto& entry : entries_) {
    void* rope = entry->parts.rope;
    if (rope == nullptr) continue;
    const UberJointDefinition& definition = *entry->definition;
    const Vector3 wind = parts.WindAt(*composite.owner);
    UberRopeEnds ends;
    // A jointed rope takes its ends from the joint's two anchors; a rope without a joint takes
    // them from the definition's markers through RopeEndFrames.
    if (void* joint = entry->parts.joint) {
      ends.a = parts.WorldAnchor(joint, false);
      ends.b = parts.WorldAnchor(joint, true);
      ends.velocityA = parts.BodyVelocity(
          composite.GetSectionInstance(DefinitionWord<int32_t>(definition, UberRopeLayout::kSectionA)));
      ends.velocityB = parts.BodyVelocity(
          composite.GetSectionInstance(DefinitionWord<int32_t>(definition, UberRopeLayout::kSectionB)));
      // With a rest length of 2, a distance of 2.1 or more lays the rope straight between the
      // anchors. The `continue` then leaves out both SetRopeEnd calls and the step for this frame.
      if (Distance(ends.a, ends.b) >= kTautStretch * parts.RestLength(joint)) {
        parts.StraightenRope(rope, ends.a, ends.b);
        continue;
      }
      parts.SetRopeEnd(rope, true, ends.b, ends.velocityB);
    } else {
      const uint8_t none[2] = {kNoMarker, kNoMarker};
      // With no instance and no markers passed in, end A comes from the definition. If the ends
      // can't be resolved, the rope is neither moved nor stepped in this pass.
      if (!RopeEndFrames(composite, definition, nullptr, none, ends)) continue;
      parts.SetRopeEnd(rope, true, ends.b, ends.velocityB);
    }
    // Both branches have set end B by now, so end A is set here once for either case, and the step
    // runs with both ends up to date.
    parts.SetRopeEnd(rope, false, ends.a, ends.velocityA);
    parts.StepRope(rope, wind, scale);
  }
}

}  // namespace zyn
