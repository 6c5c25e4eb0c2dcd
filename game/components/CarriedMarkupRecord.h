#pragma once
// Carried box markups: instances that carry a box markup of their own (a cover volume on a
// wagon) keep here what the markup manager builds it from and places it by, one record per
// instance that asks for one. (Run-time traversal lines are the DynamicMarkupComponent's.)
//
//   zyn::CarriedMarkupRecord* record = zyn::AddCarriedMarkupRecord(cart);
//   record->halfExtents = {1.0f, 0.5f, 0.25f, 0.0f};
//   markupManager->CreateInstanceBoxMarkup(&cart, &record->markup, typeBits);
//   ...
//   zyn::RemoveCarriedMarkupRecord(cart);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/world/markup/MarkupManager.h"

namespace zyn {

class Instance;

/// What an instance-carried markup is built from and placed by.
struct CarriedMarkupRecord {
  /// Offsets from the carrier's position: x and z from the first, y from the second.
  Vector3 offsets[2] = {};
  Vector3 halfExtents = {};
  MarkupData data{};         ///< the data record of the markup built from it
  MarkupBounds bounds;       ///< the bounds block (a player's record keeps it)
  bool keepsBounds = false;  ///< the markup build fills the bounds block too
  Markup* markup = nullptr;  ///< the markup's holder, cleared when it goes
};

/// Components the table holds at most.
inline constexpr uint32_t kCarriedMarkupRecords = 256;

/// A fresh record for the instance; null when the table is full or the instance has one.
CarriedMarkupRecord* AddCarriedMarkupRecord(const Instance& owner);
/// The instance's record, or null.
CarriedMarkupRecord* FindCarriedMarkupRecord(const Instance& owner);
/// Frees the record's markup through the markup manager, then drops the record (nothing
/// when the instance has none).
void RemoveCarriedMarkupRecord(const Instance& owner);
/// Drops every record as above.
void ClearCarriedMarkupRecords();

}  // namespace zyn
