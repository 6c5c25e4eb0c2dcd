#pragma once
// Routines over a unit's IMF records shared by the IMF drawables and the instancing jobs:
// the scale chain of parent records, the LOD fade, the render model set-up, the collision
// list and the record's model state.
//
//   float scale, offset;
//   zyn::ComposeImfScale(scale, offset, record.parent, record.scale, record.offset);
//   float fade = zyn::ImfLodFade(unit, &record, record.lodOwn, record.lodFar, lodFactor);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/units/UnitImfRecord.h"

namespace zyn {

class PlacedModelInstance;
class UnitRuntime;
struct StreamUnit;
struct ImfModelResourceEntry;

/// The record's matrix in its unit's space: its override's matrix when it has one, else its own.
Matrix ImfRecordMatrix(const UnitImfRecord& record);
/// ImfRecordMatrix as placed in the world: moved by the unit's origin when the unit has one.
Matrix ImfPlacedMatrix(const UnitImfRecord& record, const StreamUnit& unit);

/// Records a parent chain holds at most; a deeper chain has scale 0 and is never drawn.
inline constexpr int kMaxImfChain = 64;

/// Scale and offset of the chain from `record` (root first) applied to (a, b): scale x a and
/// a x offset + b. A null record gives (a, b); a chain deeper than 64 gives (0, 0).
void ComposeImfScale(float& scale, float& offset, const UnitImfRecord* record, float a, float b);
/// The fade of a record for the view (0 hidden, 1 shown; negative while fading out).
float ImfLodFade(const StreamUnit* unit, const UnitImfRecord* record, int8_t ownLod, int8_t farLod, float lodFactor);
/// The root of the chain has the kind flag and the model's kind word has bit 30.
bool ImfRecordKindFlag(const UnitImfRecord& record, const PlacedModelInstance& model);
/// 0 when inactive; else the loaded model's kind, else the model resource entry's state when
/// it has a model, else 0. The resource state leaves the loaded model out.
uint32_t ImfRecordModelState(const UnitImfRecord& record);
uint32_t ImfRecordResourceState(const UnitImfRecord& record);
/// The record's model resource entry, or null.
const ImfModelResourceEntry* ImfModelResource(const UnitImfRecord& record);
/// Scale, offset and passing material swaps of the chain; with `full` the shader inputs.
void SetupImfRenderModel(const UnitImfRecord& record, PlacedModelInstance& model, const StreamUnit& unit, bool full);
/// Makes the record's collision list and adds it to the physics world.
void BuildImfCollision(UnitImfRecord& record, const StreamUnit& unit, UnitRuntime& runtime);
void ReleaseImfCollision(UnitImfRecord& record, UnitRuntime& runtime);
/// The record moved by `offset` after its collision list was made: each instance moves with
/// it, and the physics world drops it and takes it again where it now stands.
void MoveImfCollision(UnitImfRecord& record, const Vector3& offset);

}  // namespace zyn
