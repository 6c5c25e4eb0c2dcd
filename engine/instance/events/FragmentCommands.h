#pragma once
// Fragment commands: small authored actions in object data that fire when something happens
// to an instance (an event of a type, optionally of a sub-type) or when an animation passes a
// frame. A list is a run of commands ended by a header of 0xFFFF, each an 8-byte head and n
// body words; the walk never leaves the bytes the list was counted with.
//
//   zyn::FragmentCommandList list = {bytes, size};
//   zyn::RunFragmentCommandsAt(list, instance, 9, &anchor);   // a joint's angular threshold

#include <cstddef>
#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
struct ObjectData;

/// The 8-byte head of a command (loaded, read in place).
struct FragmentCommandHead {
  /// The header of the word that ends a list.
  static constexpr uint16_t kEnd = 0xFFFF;
  static constexpr uint16_t kKindBits = 0x0003;
  static constexpr uint16_t kDisabled = 0x0004;
  static constexpr uint16_t kSubTypeBits = 0x03F0;
  static constexpr uint32_t kSubTypeShift = 4;
  static constexpr uint32_t kBodyWordsShift = 12;

  uint16_t header;
  int16_t frame;  ///< the frame the frame-window runner fires it at
  uint8_t eventType;
  uint8_t reserved5;
  uint8_t parameter;  ///< handed to an instance action
  uint8_t reserved7;

  uint32_t Kind() const { return header & kKindBits; }
  bool IsDisabled() const { return (header & kDisabled) != 0; }
  uint32_t SubTypeFilter() const { return (header & kSubTypeBits) >> kSubTypeShift; }
  uint32_t BodyWords() const { return header >> kBodyWordsShift; }
  const uint32_t* Body() const { return reinterpret_cast<const uint32_t*>(this + 1); }
};
static_assert(sizeof(FragmentCommandHead) == 8, "loaded fragment command head");
static_assert(offsetof(FragmentCommandHead, eventType) == 4 && offsetof(FragmentCommandHead, parameter) == 6);

/// Command kinds.
enum class FragmentKind : uint32_t { kSoundEvent = 0, kEffectSpawn = 1, kInstanceAction = 2, kEffectEvent = 3 };

/// A list and the bytes it may use (null: no list).
struct FragmentCommandList {
  const uint8_t* bytes = nullptr;
  uint32_t size = 0;
};

/// What a command runs with: its position when flag kHasPosition is set, and the effect
/// parameter (runtime record, never stored).
struct FragmentEffectContext {
  static constexpr uint32_t kHasPosition = 0x8;
  uint32_t flags = 0;
  Vector3 position = {};
  uint32_t parameter = 0;
};

/// Event type that never runs commands through RunFragmentCommands.
inline constexpr uint32_t kNoFragmentEvent = 19;

/// Calls `visit(head)` for each whole command before the end word; stops at the end word, at
/// the end of the bytes, or at a command whose body would pass them.
template <typename Visit>
void ForEachFragmentCommand(const FragmentCommandList& list, Visit&& visit) {
  if (list.bytes == nullptr) return;
  uint32_t at = 0;
  while (list.size - at >= sizeof(uint16_t)) {
    const auto* head = reinterpret_cast<const FragmentCommandHead*>(list.bytes + at);
    if (head->header == FragmentCommandHead::kEnd || list.size - at < sizeof(FragmentCommandHead)) return;
    const uint32_t length = static_cast<uint32_t>(sizeof(FragmentCommandHead)) + head->BodyWords() * 4;
    if (list.size - at < length) return;
    if (!visit(*head)) return;
    at += length;
  }
}

/// Words (16-bit) a loaded fragment command list may take before its end word.
inline constexpr uint32_t kMostFragmentListWords = 1u << 16;

/// The bytes of a list kept as its first word alone (an object's effect list, which the
/// loader checked to end inside its section): up to and with its end word, or up to the
/// bound when it has none within it; empty for null.
FragmentCommandList FragmentListOf(const uint16_t* words);
/// The 16-bit words of a list up to and with its end word when it ends within `words`
/// words, else 0.
uint32_t FragmentListWords(const uint16_t* list, uint64_t words);

/// Runs the commands of the event type (and, when their filter is set, of the sub-type) of a
/// list, or of the instance's own list; event type 19 runs nothing.
void RunFragmentCommands(Instance& instance, const ObjectData* data, uint32_t eventType, uint32_t subType,
                         const Vector3* position, const FragmentCommandList* list);
/// Runs the commands whose frame lies in [from, to) that pass the filters (event type 0: any);
/// true when none ran and none lies at or after `to` (the list is used up).
bool RunFragmentCommandsInFrameWindow(Instance& instance, const ObjectData* data, uint32_t model,
                                      const FragmentCommandList& list, uint32_t subType, uint32_t eventType,
                                      int32_t fromFrame, int32_t toFrame, FragmentEffectContext& context);
/// Runs the commands of the event type without a sub-type filter at the position.
void RunFragmentCommandsAt(const FragmentCommandList& list, Instance& instance, uint32_t eventType,
                           const Vector3* position);
/// A fragment command the animation system hands its callback (runtime record): the word
/// {kind bits 0-7, required surface bits 8-15 (0: any), parameter bits 16-23}, the command
/// and its bytes, the value word and the remap byte.
struct AnimationFragmentRecord {
  uint32_t word = 0;
  const uint8_t* command = nullptr;
  uint32_t commandBytes = 0;
  uint32_t value = 0;
  uint8_t remap = 0;
};
/// The animation event kind the callback handles.
inline constexpr uint32_t kAnimationFragmentEvent = 4;

/// The animation system's fragment callback: for event kind 4 and a surface the record
/// accepts, runs the command by the record's kind.
void RunAnimationFragmentCommand(uint32_t eventKind, Instance& instance, const AnimationFragmentRecord& record);

/// Runs one command by its kind.
void RunFragmentCommand(const FragmentCommandHead& command, FragmentEffectContext& context, Instance& instance,
                        const ObjectData* data, uint32_t model, uint32_t subType);

}  // namespace zyn
