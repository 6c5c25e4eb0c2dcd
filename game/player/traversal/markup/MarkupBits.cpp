#include "game/player/traversal/markup/MarkupBits.h"

#include <cstring>

#include "engine/world/markup/Markup.h"
#include "game/player/traversal/TraversalHost.h"

namespace zyn::markup_bits {

namespace {

// Static words by byte offset of the data record: 52 the frame bits, 56 the word after them.
constexpr uint32_t kStaticWord52 = 52, kStaticWord56 = 56;
// The dynamic byte holding markup flags 0-7; the later flags follow a byte per eight.
constexpr uint32_t kFirstFlagByte = 79;

// One bit of the dynamic byte when the markup has dynamic data, else of the static word;
// false without either.
bool DynamicElseStatic(const Markup& markup, uint32_t byte, uint32_t bit, uint32_t word, uint32_t wordBit) {
  if (const uint8_t* dynamic = GetTraversalHost().DynamicMarkupData(markup)) return ((dynamic[byte] >> bit) & 1u) != 0;
  if (markup.data == nullptr) return false;
  uint32_t value;
  std::memcpy(&value, reinterpret_cast<const uint8_t*>(markup.data) + word, sizeof value);
  return ((value >> wordBit) & 1u) != 0;
}

}  // namespace

bool MarkupFlag(const Markup& markup, uint32_t n) {
  return DynamicElseStatic(markup, kFirstFlagByte + n / 8, n % 8, kStaticWord52, n);
}

bool DynamicBit(const Markup& markup, uint32_t byte, uint32_t bit) {
  const uint8_t* dynamic = GetTraversalHost().DynamicMarkupData(markup);
  return dynamic != nullptr && ((dynamic[byte] >> bit) & 1u) != 0;
}

bool IsCoverOrMarkedLedge(const Markup& markup) {
  const int8_t type = markup.GetTypeByte();
  if (type == 12 || type == 13) return true;
  return type == 1 && DynamicElseStatic(markup, 82, 5, kStaticWord52, 29);
}

bool Flag48(const Markup& markup) { return DynamicElseStatic(markup, 83, 2, kStaticWord56, 2); }

bool Class2Allowed(const Markup& markup) { return DynamicElseStatic(markup, 80, 6, kStaticWord52, 14); }

bool Group4Flag(const Markup& markup) { return DynamicElseStatic(markup, 80, 1, kStaticWord52, 9); }

}  // namespace zyn::markup_bits
