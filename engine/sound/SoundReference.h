#pragma once
// A reference to sound data as objects keep it in their data (sound materials, joints,
// bendies): the sound's data and a word pointing at the float that goes with it.
//
//   if (!zyn::IsSoundReferenceEmpty(&material->contactSound)) ... play it

#include "engine/core/Ptr32.h"

namespace zyn {

struct SoundReference {
  Ptr32<void> target;  // the sound data, null for none
  Ptr32<float> value;
};
static_assert(sizeof(SoundReference) == 8);

/// True when `reference` is null, or has no target and its float is 0.0 (a missing float
/// counts as 0.0).
inline bool IsSoundReferenceEmpty(const SoundReference* reference) {
  if (reference == nullptr) return true;
  if (reference->target.Get() != nullptr) return false;
  return reference->value.Get() == nullptr || *reference->value == 0.0f;
}

}  // namespace zyn
