/*
 * Keeps script positions in an intrusive list threaded through the values themselves, so linking
 * allocates nothing. A value must therefore stay at its address until it is unlinked.
 */
#include "engine/script/natives/instances/LivePositions.h"

#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/script/values/ScriptValue.h"

namespace zyn {

namespace {

// The link follows three 4-byte floats, so this is also the size of the point that is copied.
constexpr uint32_t kLinkOffset = 12;

uint8_t*& Head() {
  static uint8_t* head = nullptr;
  return head;
}

uint8_t* NextOf(const uint8_t* value) { return Ptr32<uint8_t>::FromWord(LoadWord(value + kLinkOffset)).Get(); }
void SetNext(uint8_t* value, uint8_t* next) { StoreWord(value + kLinkOffset, Ptr32<uint8_t>(next).Word()); }

}  // namespace

// The value must not be linked already: linking the head again would make it point to itself, and
// the walks would never end.
void LinkLivePosition(uint8_t* value) {
  SetNext(value, Head());
  Head() = value;
}

void PushPositionRecord(uint8_t* record, const uint8_t* source) {
  memcpy(record, source, kLinkOffset);
  LinkLivePosition(record);
}

// With C, B, A linked, removing B makes C point to A.
void UnlinkLivePosition(uint8_t* value) {
  if (Head() == value) {
    Head() = NextOf(value);
    SetNext(value, nullptr);
    return;
  }
  for (uint8_t* at = Head(); at != nullptr; at = NextOf(at)) {
    if (NextOf(at) != value) continue;
    SetNext(at, NextOf(value));
    SetNext(value, nullptr);
    return;
  }
}

void ShiftLivePositions(const float (&shift)[3]) {
  for (uint8_t* at = Head(); at != nullptr; at = NextOf(at)) {
    float xyz[3];
    memcpy(xyz, at, sizeof xyz);
    for (uint32_t i = 0; i < 3; ++i) xyz[i] += shift[i];
    memcpy(at, xyz, sizeof xyz);
  }
}

uint32_t LivePositionCount() {
  uint32_t count = 0;
  for (const uint8_t* at = Head(); at != nullptr; at = NextOf(at)) ++count;
  return count;
}

}  // namespace zyn
