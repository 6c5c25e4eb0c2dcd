#pragma once
// The drawable of one placed IMF record: a render model instance of the record's model in
// a scene entity of its own, drawn with the record's LOD fade and, while the vision mode is
// on, once more highlighted. The record's loaded-model word points at the drawable's
// reference (kind 2), which is how the record knows it has a drawable.
//
//   zyn::CreateImfObjectDrawable(record, unit);    // when the record's model has arrived
//   zyn::ReleaseImfObjectDrawable(record, unit);   // streamed out or unloading
//
// Main thread only.

#include <cstdint>

#include "engine/instance/units/UnitImfRecord.h"
#include "engine/world/drawing/RMIDrawableBase.h"

namespace zyn {

class SceneEntity;
class IMFObjectDrawable;
struct ImfModelResourceEntry;
struct StreamUnit;

/// What a record's loaded-model word points at: the kind word (2), a word whose first byte
/// marks the record queued for refresh, and the drawable.
struct ImfReference {
  uint32_t kind = kImfModelKindDrawable;
  uint32_t queued = 0;
  IMFObjectDrawable* drawable = nullptr;
};

class IMFObjectDrawable final : public RMIDrawableBase {
 public:
  static constexpr uint32_t kKeepsFlagBit1 = 0x2;
  /// The range info's kind word values.
  static constexpr float kFixedKind = 2.0f;
  static constexpr float kCentredKind = 0.0f;
  static constexpr float kOffCentreKind = 3.0f;

  IMFObjectDrawable(UnitImfRecord& record, StreamUnit& unit, const ImfModelResourceEntry& resource);
  ~IMFObjectDrawable() override;

  void GetBoundingVolume(BoundingVolume& out) override;
  bool GetRangeInfo(DrawableRangeInfo& out) override;
  uint32_t GetDrawFlags() override;
  uint32_t GetKind() override { return record_->kindWord; }
  void Draw(const Matrix& world, const DrawFrame& frame) override;
  /// The kept matrix's translation moves with the origin.
  void ShiftOrigin(const Vector3& offset) override;

  /// The render model set up again; with `full` also the flags and the record's matrix.
  void Refresh(bool full);

  SceneEntity* Entity() const { return entity_; }
  const Matrix& KeptMatrix() const { return matrix_; }
  uint32_t Flags() const { return flags_; }

 private:
  ImfReference reference_;
  Matrix matrix_;
  const ImfModelResourceEntry* resource_;
  UnitImfRecord* record_;
  SceneEntity* entity_ = nullptr;
  StreamUnit* unit_;
  uint32_t flags_ = ~0u;
};

/// A drawable for the record when its model resource exists and has a model.
void CreateImfObjectDrawable(UnitImfRecord& record, StreamUnit& unit);
/// Releases the record's drawable when it has one.
void ReleaseImfObjectDrawable(UnitImfRecord& record, StreamUnit& unit);
/// The record's drawable, or null.
IMFObjectDrawable* GetImfObjectDrawable(const UnitImfRecord& record);
/// IMF drawables alive.
int32_t ImfObjectDrawableCount();

}  // namespace zyn
