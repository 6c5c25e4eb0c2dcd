#pragma once
// The records the player's and NPCs' state machines select sub-states by: an animation notice
// (a layer's sequence queue ran empty: the play serial and the low byte of the callback's user
// word) and an object notice (a component message: an object and a value). Both live in the
// query scratch buffer, so they are read at once or copied.
//
//   const zyn::AnimStateNotice* notice = zyn::BuildAnimationNotice(instance, serial, user);

#include <cstdint>

namespace zyn {

class Instance;

enum AnimStateNoticeKind : uint8_t { kAnimNoticeAnimation = 0, kAnimNoticeObject = 1 };

struct AnimStateNotice {
  Instance* instance;
  uint32_t serial;
  uint8_t value;
  uint8_t kind;
  const void* object;
};

/// Kind 0: the instance, the play serial and the low byte of the user word.
const AnimStateNotice* BuildAnimationNotice(Instance* instance, uint32_t serial, const void* user);
/// Kind 1: the instance, an object and a value.
const AnimStateNotice* BuildObjectNotice(Instance* instance, const void* object, uint8_t value);

}  // namespace zyn
