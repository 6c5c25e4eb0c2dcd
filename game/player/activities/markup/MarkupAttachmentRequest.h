#pragma once
// The frame's request to keep her attachment to her target markup current: the markup and
// position to hold (the pending markup on a switch) and the options her controller's entries
// give. Built on the stack by the markup contact's attachment callback each frame and read by
// her attachment update. Runtime only: pointers are real pointers.

#include <cstdint>

namespace zyn {

class Instance;
struct Markup;

struct MarkupAttachmentRequest {
  Instance* instance = nullptr;
  Markup* markup = nullptr;
  float position = 0.0f;
  uint8_t optionAOn = 0, optionAOff = 0;  ///< entry 139: 668 on, 669 off
  uint8_t optionB = 0;                    ///< entry 143
  uint8_t optionCOff = 0, optionCOn = 0;  ///< entry 125: 666 off, 667 on
  uint8_t optionDOff = 0, optionDOn = 0;  ///< entry 124: 665 off, 664 on
  uint8_t flag131 = 0, flag138 = 0, flag148 = 0, flag149 = 0;
  uint8_t switchMarkup = 0;  ///< entry 127, or a switch onto the pending markup
  uint8_t flag128 = 0, flag140 = 0;
  uint8_t blocked = 0;       ///< the classification found the way blocked
  uint8_t delayed = 0;       ///< entry 106, or entry 108's time passed
  uint8_t flag111 = 0;
};

}  // namespace zyn
