/*
 * Keeps weighted controllers in push order, oldest first. Push fades one in, FadeOut aims the
 * weights at 0, and Update later removes what no longer counts. Controllers point into the entry
 * array, so whatever moves entries must be followed by RebindStates before a controller writes its
 * state again.
 */
#include "engine/camera/CameraStack.h"

#include "engine/camera/HandOver.h"
#include "engine/camera/controllers/ICameraController.h"
#include "engine/core/log/Log.h"

namespace zyn {

CameraStackEntry CameraStackEntry::Owning(ICameraController* controller, int32_t groupId, const CameraState& from) {
  CameraStackEntry entry;
  entry.ownsController = 1;
  entry.controller = controller;
  entry.state = from;
  entry.groupId = groupId;
  return entry;
}

CameraStack::~CameraStack() { Clear(); }

ICameraController* CameraStack::Top() const {
  for (uint32_t i = entries_.Count(); i-- > 0;) {
    if (entries_[i].groupId == groupId) return entries_[i].controller;
  }
  return nullptr;
}

CameraStackEntry* CameraStack::TopEntry() {
  for (uint32_t i = entries_.Count(); i-- > 0;) {
    if (entries_[i].groupId == groupId) return &entries_[i];
  }
  return nullptr;
}

CameraStackEntry* CameraStack::FindController(const ICameraController* controller) {
  for (CameraStackEntry& entry : entries_) {
    if (entry.controller == controller) return &entry;
  }
  return nullptr;
}

// Needs a controller in every entry, which is why Push refuses a null one.
void CameraStack::RebindStates() {
  for (CameraStackEntry& entry : entries_) entry.controller->state = &entry.state;
}

bool CameraStack::Push(const CameraStackEntry& entry, const HandOverOptions& options, HandOverResult* result) {
  *result = {};
  if (entry.controller == nullptr) {
    Log("Camera: a push without a controller was ignored");
    return false;
  }
  CameraStackEntry& pushed = entries_.PushBack(entry);
  // Appending may have moved the entries, so the pointers are renewed before the controller runs.
  // AdoptState must precede ComputeHandOverTime, which reads its result.
  RebindStates();
  pushed.controller->Activate();
  pushed.controller->AdoptState(&options, result);
  const float time = ComputeHandOverTime(options, *result);
  pushed.weight = BlendedFloat::At(0.0f);
  pushed.weight.SetTarget(1.0f, time, options.curve);
  return true;
}

// Leaves rebinding to the caller: Update does it once after its removals, and Clear has no entries
// left.
void CameraStack::RemoveAt(uint32_t index) {
  CameraStackEntry& entry = entries_[index];
  if (entry.ownsController != 0) delete entry.controller;
  entries_.EraseAt(index);
}

void CameraStack::Update(float dt) {
  for (CameraStackEntry& entry : entries_) entry.weight.Advance(dt);
  bool removed = false;
  // Faded out: at 0 and headed for 0 (an entry blending in from 0 stays, even on a frame
  // whose step is 0).
  for (uint32_t i = entries_.Count(); i-- > 0;) {
    if (entries_[i].weight.GetValue() == 0.0f && entries_[i].IsFadingOut()) {
      RemoveAt(i);
      removed = true;
    }
  }
  // Covered: everything older than the newest entry at exactly 1.
  for (uint32_t i = entries_.Count(); i-- > 0;) {
    // With weights 0.4, 1, 0.6 the middle entry is the newest at 1: the first is removed, the
    // other two stay.
    if (entries_[i].weight.GetValue() != 1.0f) continue;
    while (i > 0) {
      RemoveAt(0);
      --i;
      removed = true;
    }
    break;
  }
  if (removed) RebindStates();
}

void CameraStack::FadeOut(float time, int32_t curve) {
  const uint32_t count = entries_.Count();
  for (uint32_t i = 0; i < count; ++i) {
    BlendedFloat& weight = entries_[i].weight;
    if (time == 0.0f) {
      weight = BlendedFloat::At(0.0f);
    } else if (weight.progress == 1.0f || weight.target != 0.0f) {
      weight.SetTarget(0.0f, time, curve);
    } else {
      const float remaining = entries_[i].RemainingTime();
      const bool newest = i + 1 == count;
      // An older entry with 0.5 s left now fades in 0.1 s. The newest with 0.5 s left is cut to
      // 0.3 s for time = 0.3, but keeps its running blend for time = 0.8.
      if (!newest) {
        weight.SetTarget(0.0f, remaining * 0.2f, curve);
      } else if (remaining > time) {
        weight.SetTarget(0.0f, time, curve);
      }
    }
  }
  // No entry is top after this unless it was pushed with group 0.
  groupId = 0;
}

void CameraStack::Clear() {
  while (!entries_.IsEmpty()) RemoveAt(entries_.Count() - 1);
}

}  // namespace zyn
