/*
 * Overwrites a look-at request in place and reports only a change of instance, not of text, value
 * or flags.
 */
#include "game/player/aim/LookAtRequest.h"

#include "engine/instance/InstanceArray.h"

namespace zyn {

bool LookAtRequest::Set(Instance* instance, const char* prompt, bool suppressed, bool second, float newValue) {
  const InstanceHandle next = HandleOf(instance);
  const bool changed = !(next == handle);
  handle = next;
  // Only the pointer is kept, so the text must outlive its use here.
  text = prompt;
  value = newValue;
  // Bits 2 to 7 survive: 0xF3 with both arguments false becomes 0xF0.
  flags = static_cast<uint8_t>((flags & ~(kPromptSuppressed | kSecondFlag)) | (suppressed ? kPromptSuppressed : 0) |
                               (second ? kSecondFlag : 0));
  return changed;
}

}  // namespace zyn
