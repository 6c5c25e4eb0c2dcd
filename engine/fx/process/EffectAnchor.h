#pragma once
// The effect anchor: one invisible instance of the level's anchor object ("fxanchor") that
// follows a given instance, so that world effects without an instance of their own have one
// to hang on. Born on first need at a place, kept across frames while it lives, removed at
// level end.
//
//   zyn::Instance* anchor = zyn::GetEffectAnchor(&place);   // born there when missing
//   zyn::MoveEffectAnchor(player);                           // each effects frame
//   zyn::DestroyEffectAnchor();                              // level end

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"

namespace zyn {

struct EffectSetRecord;

/// Where a missing anchor is born.
struct EffectAnchorPlace {
  uint16_t unitId = 0;
  Vector3 position = {};
};

/// The object-list name of the anchor object.
inline constexpr const char* kEffectAnchorObjectName = "fxanchor";

/// The live anchor; else, given a place and with the anchor object resident, a new anchor born
/// there; else null (the stored handle and object are forgotten).
Instance* GetEffectAnchor(const EffectAnchorPlace* place);
/// Removes the anchor when it lives; the handle is cleared either way.
void DestroyEffectAnchor();
/// The anchor takes the unit and position of `follow` (null: stays); a stale handle is cleared.
void MoveEffectAnchor(const Instance* follow);
/// The anchor object's default effect set while an anchor is kept, else null.
const EffectSetRecord* GetEffectAnchorEffectSet();

}  // namespace zyn
