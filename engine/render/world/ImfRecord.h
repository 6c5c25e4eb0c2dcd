#pragma once
// The render record of one placed IMF object, shared between the unit's object (its owner)
// and the IMF trees that draw it through two reference counts: the owner references keep
// the record, the render references keep its model instance. A tree's reference slot holds
// the record of one leaf.
//
//   zyn::IMFRecord* record = new zyn::IMFRecord;
//   record->Init(&owner, nullptr, model, world, drawnInShadowPass, castsShadow);
//   slot.Attach(record);     // one owner and one render reference more
//   slot.Clear();            // and back: at 0 render refs the model goes, at 0 owner refs the record
//
// Main thread only.

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/scene/culling/OrientedBox.h"

namespace zyn {

class CommonRenderModelInstance;
struct IMFRecord;
struct IMFRefSlot;

/// The owner's side of a record: its back-pointer, cleared when the record's model goes.
struct IMFRecordOwner {
  IMFRecord* record = nullptr;
};

/// An axis-aligned box as its two corners.
struct IMFBounds {
  float minimum[3];
  float maximum[3];
};

struct IMFRecord {
  static constexpr uint8_t kRecordKind = 3;
  /// `flags` bits: the creator's flag a and flag b; the model instance was released.
  static constexpr uint8_t kFlagA = 0x1;
  static constexpr uint8_t kFlagB = 0x2;
  static constexpr uint8_t kModelReleased = 0x8;

  uint8_t zero = 0;
  uint8_t kind = 0;
  Matrix world = {};
  CommonRenderModelInstance* model = nullptr;
  uint16_t ownerRefs = 0;
  uint16_t renderRefs = 0;
  IMFRecordOwner* owner = nullptr;
  IMFRefSlot* slot = nullptr;
  uint8_t flags = 0;

  /// Kind 3, the matrix and model, zero counts, the owner's back-pointer set, flag bits 0
  /// and 1 from the two flags (the upper bits kept); one more live record.
  void Init(IMFRecordOwner* owner, IMFRefSlot* slot, CommonRenderModelInstance* model, const Matrix& world,
            bool flagA, bool flagB);
  /// One owner and one render reference more.
  void AddRefs();
  /// One render reference less: at 0 the model instance is released, the owner's
  /// back-pointer cleared and kModelReleased set.
  void ReleaseRender();
  /// One owner reference less: at 0 the record is freed (it must come from new).
  void ReleaseOwner();
  /// The world box of the record's model; false (the box untouched) when the model has no
  /// bounds or two or more of the box's axes are shorter than kShortAxis.
  bool ComputeBox(OrientedBox* out) const;
  /// ComputeBox and its axis-aligned bounds; false with zero bounds when there is no box.
  bool ComputeBounds(OrientedBox* box, IMFBounds* bounds) const;
  /// True while the model instance is there to draw.
  bool CanDraw() const { return model != nullptr && (flags & kModelReleased) == 0; }

  /// The records alive in the program.
  static uint32_t LiveCount();
};

/// A tree's slot of one node: the leaf's record (or null), its flag (the record's flag a)
/// and the index of its level weight (-1 for none).
struct IMFRefSlot {
  static constexpr int32_t kNoWeight = -1;
  IMFRecord* record = nullptr;
  uint8_t flag = 0;
  int32_t weightIndex = kNoWeight;

  /// (null, 0, -1).
  void Init();
  /// The new record gains one owner and one render reference, the old one loses them.
  void Attach(IMFRecord* newRecord);
  /// Attach(null).
  void Clear() { Attach(nullptr); }
};

/// Axes shorter than this (0.001) do not make a box side.
inline constexpr float kShortAxis = 0.001f;
/// The least half extent a model's bounds give a box: 2^-14.
inline constexpr float kLeastHalfExtent = 0.000061035156f;

/// The axis-aligned bounds of an oriented box.
void BoxToBounds(const OrientedBox& box, IMFBounds* out);

}  // namespace zyn
