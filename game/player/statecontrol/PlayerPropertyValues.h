#pragma once
// How the player's on-set handlers read the value a state sets: truth values by their
// payload byte, the unless-false rule (any value acts but a false truth value), degrees to
// radians, and a linked value (type 86) replaced by the linked control's value of the entry.
//
//   if (!zyn::player_values::UnlessFalse(value)) return;
//   const zyn::StateControlValue* v = zyn::player_values::Resolved(ctx, value);

#include <cstdint>

#include "game/player/Player.h"
#include "engine/core/Ptr32.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn::player_values {

using Value = const StateControlValue*;

inline constexpr float kDegreesToRadians = 0.017453292f;

inline bool IsTruth(Value v) { return v->type == StateControlValue::kBool; }
inline bool Truth(Value v) { return (v->payload & 0xFF) != 0; }
inline bool IsTrue(Value v) { return IsTruth(v) && Truth(v); }
inline bool IsFalse(Value v) { return IsTruth(v) && !Truth(v); }
/// Acts unless the value is a truth value whose payload byte is 0.
inline bool UnlessFalse(Value v) { return !IsFalse(v); }
inline bool IsNoValue(Value v) { return v->type == StateControlValue::kKeep; }
inline bool IsLinked(Value v) { return v->type == StateControlValue::kFromLeader; }

/// The value to act on: a linked value is the linked control's value of the same entry
/// (null when there is none); null for no value.
inline Value Resolved(const StateControl* ctx, Value v) {
  if (IsLinked(v)) return ctx->leader != nullptr ? ctx->leader->Entry(v->entryId).value : nullptr;
  return IsNoValue(v) ? nullptr : v;
}

/// The player whose controller this is; null for another owner.
inline Player* PlayerOf(const StateControl* ctx) { return Player::Of(ctx->owner); }

/// Sets or clears `bit` of a word.
/// An index-naming value: one index by `indexType` (its payload) or, with a pointer payload, a
/// list {u16 count, indices}. Truth values, numbers and the state control's own types name none.
inline bool NamesIndices(Value v, uint16_t indexType) {
  if (v->type == indexType) return true;
  return !(IsTruth(v) || StateControlValue::IsNumberType(v->type) || v->type == StateControlValue::kEnum ||
           IsNoValue(v) || IsLinked(v) || v->type == StateControlValue::kNone);
}

/// Calls `visit` with each index a value of NamesIndices names; a null list is empty.
template <typename Visit>
void ForEachNamedIndex(Value v, uint16_t indexType, Visit&& visit) {
  if (v->type == indexType) {
    visit(v->payload);
    return;
  }
  const uint16_t* list = Ptr32<const uint16_t>::FromWord(v->payload).Get();
  if (list == nullptr) return;
  for (uint32_t i = 0; i < list[0]; ++i) visit(static_cast<uint32_t>(list[1 + i]));
}

inline void SetBit(uint32_t& word, uint32_t bit, bool on) { word = on ? word | bit : word & ~bit; }

}  // namespace zyn::player_values
