#pragma once
// How the player's on-set handlers read the value a state sets: truth values by their
// payload byte, the unless-false rule (any value acts but a false truth value), degrees to
// radians, and a linked value (type 86) replaced by the linked control's value of the entry.
//
//   if (!zyn::player_values::UnlessFalse(value)) return;
//   const zyn::StateControlValue* v = zyn::player_values::Resolved(ctx, value);

#include <cstdint>

#include "game/player/Player.h"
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
inline void SetBit(uint32_t& word, uint32_t bit, bool on) { word = on ? word | bit : word & ~bit; }

}  // namespace zyn::player_values
