/*
 * Polls the game world to decide whether a script's wait goes on. Three of the waits work out
 * their answer at each IsPending call from an instance looked up anew; the cinematic wait changes
 * its state in Update, so it needs those calls to end by itself. Stop ends any of the waits for
 * good.
 */
#include "engine/script/values/GeneralSequences.h"

#include "engine/instance/InstanceArray.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/instance/uber/UberObjectFamilies.h"
#include "engine/script/values/ScriptSequenceWorld.h"

namespace zyn {

ServiceSlot<ScriptSequenceWorld>& ScriptSequenceWorldSlot() {
  static LeastScriptSequenceWorld least;
  static ServiceSlot<ScriptSequenceWorld> slot(least);
  return slot;
}

bool NtAnimatedSequence::IsPending() const {
  if (!active_) return false;
  const Instance* instance = GetInstance(instance_);
  return instance != nullptr && !GetScriptSequenceWorld().AnimationLayerEnded(*instance);
}

void NtCineSequence::Update(float) {
  const ScriptSequenceWorld::Cinematic handler = GetScriptSequenceWorld().CurrentCinematic(owner_);
  if (!started_) {
    // A handler that goes before its cinematic was seen to start leaves the wait pending.
    if (handler.exists && handler.ofOwner && handler.active) {
      started_ = true;
      if (target_ == 0.0f) Stop();
    }
    return;
  }
  // Once the start was seen, a handler that is gone or inactive counts as the end, whatever the
  // target time.
  if (!handler.exists || !handler.active) {
    Stop();
    return;
  }
  // With length 10 and target -2 the wait ends once the playback time reaches 8.
  if (target_ > 0.0f) {
    if (handler.now >= target_) Stop();
  } else if (static_cast<float>(handler.length) + target_ <= handler.now) {
    Stop();
  }
}

bool WaitForAllSectionsBirthSequence::IsPending() const {
  if (introId_ == 0) return false;
  Instance* instance = FindInstanceByIntroID(introId_);
  if (instance == nullptr) return false;
  const UberObjectComposite* composite = nullptr;
  if (Instance::Query(instance, kQueryIsUberComposite) != 0) composite = UberObjectComposite::FromInstance(instance);
  else if (Instance::Query(instance, kQueryIsUberSection) != 0) composite = GetParentComposite(instance);
  // No uber object, or one whose composite is not found: the wait lasts until stopped.
  if (composite == nullptr) return active_;
  return active_ && !composite->sectionsBuilt;
}

bool ScriptInstanceRefIsUnBindableSequence::IsPending() const {
  if (!active_) return false;
  // Id 0 names no instance, so such a wait lasts until stopped.
  return introId_ == 0 || FindInstanceByIntroID(introId_) == nullptr;
}

}  // namespace zyn
