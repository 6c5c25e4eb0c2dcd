/*
 * Counts scaled time down in Update and then hands back the node built from the child record,
 * deleting itself. Stop, also reached through ReleaseResource, marks the node done so that the
 * next Update finishes it without building.
 */
#include "engine/sound/plex/SoundPlexTimeIn.h"

#include "engine/sound/SoundGameServices.h"

namespace zyn {

SoundPlexTimeIn::SoundPlexTimeIn(float seconds, const SoundNodeRecord* child, const SoundParams* params,
                                 const SoundProperties* props, SoundOwner* owner, int32_t resourceId)
    : SoundPlex(params, props, owner, resourceId >= 0 ? resourceId : (child != nullptr ? child->resourceId : 0)),
      remaining_(seconds),
      child_(child) {
  SetState(kSoundStarted);
}

SoundPlex* SoundPlexTimeIn::Update(float dt) {
  if (State() == kSoundDone) return Finish();
  if (dt == kSoundProbeStep) return this;
  remaining_ -= ScaledSoundStep(dt);
  if (remaining_ > 0.0f) return this;
  // The child is built before the delete because its arguments are members of this node. Time
  // overshot by the last step is not passed on.
  SoundPlex* next = child_ != nullptr ? Build(child_, params_, props_) : nullptr;
  delete this;
  return next;
}

bool SoundPlexTimeIn::ReleaseResource(const void* data) {
  const bool depends = child_ != nullptr && (data == nullptr ? SoundDataReferences(this, nullptr, nullptr)
                                                             : SoundDataReferences(this, child_, data));
  if (depends) {
    Stop(kSoundStopKill);
    return true;
  }
  return SoundPlex::ReleaseResource(data);
}

void SoundPlexTimeIn::Stop(int32_t reason) {
  SetState(kSoundDone);
  if (reason == kSoundStopKill) child_ = nullptr;
}

}  // namespace zyn
