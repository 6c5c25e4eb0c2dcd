#pragma once
// What the tether, markup-anchor and fader families ask of the code around them: their
// placement's and object's family records, the unit's markers, an object's piece bodies, the
// markup manager's anchor entries and the fader's model, colour, animation, effect and physics.
// The least parts read the records from the placement and the object data (bounded by the data
// that holds them), know no unit markers, give piece 0 the object's rigid body, find anchor
// entries in the installed markup manager and change nothing of the drawing.
//
//   std::span<const std::byte> record = zyn::GetPlacedFamilyParts().IntroFamilyRecord(tether);

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class PhysicsBody;

/// The kind of a markup anchor's entry: the rope markup's type bit.
inline constexpr uint32_t kMarkupAnchorEntryKind = 0x1000000;

class PlacedFamilyParts {
 public:
  virtual ~PlacedFamilyParts() = default;
  /// The placement's family record (its intro data), up to the end of the unit data holding
  /// it; empty without one.
  virtual std::span<const std::byte> IntroFamilyRecord(Instance& instance) = 0;
  /// The object's family record, up to the end of the object data holding it; empty without.
  virtual std::span<const std::byte> ObjectFamilyRecord(Instance& instance) = 0;
  /// The position of the unit marker `index` of the instance's unit; false beyond its count.
  virtual bool UnitMarker(Instance& instance, uint16_t index, Vector3* position) = 0;
  /// The body of the object's piece (its piece list answers queries 334 and 335); null when
  /// the piece or its body is missing.
  virtual PhysicsBody* PieceBody(Instance& object, uint8_t piece) = 0;
  /// An anchor entry (kind kMarkupAnchorEntryKind) keyed by the intro id, which it then
  /// carries in its low 16 bits; null when none could be had.
  virtual void* AcquireMarkupEntry(Instance& instance, uint32_t introId) = 0;
  virtual void ReleaseMarkupEntry(void* entry) = 0;
  virtual void SetModelVariant(Instance& instance, uint8_t modelIndex) = 0;
  virtual void SetColourParameter(Instance& instance, const float colour[4]) = 0;
  virtual void AdvanceAnimation(Instance& instance, float frames) = 0;
  virtual void ClearEffectFlag(Instance& instance, uint32_t flag) = 0;
  virtual void ReleasePhysics(Instance& instance) = 0;
};

class LeastPlacedFamilyParts final : public PlacedFamilyParts {
 public:
  std::span<const std::byte> IntroFamilyRecord(Instance& instance) override;
  std::span<const std::byte> ObjectFamilyRecord(Instance& instance) override;
  bool UnitMarker(Instance&, uint16_t, Vector3*) override { return false; }
  PhysicsBody* PieceBody(Instance& object, uint8_t piece) override;
  /// The installed markup manager's first markup of the kind keyed by the intro id (its
  /// owner's unique id or its data's intro id); null without a manager or a match.
  void* AcquireMarkupEntry(Instance& instance, uint32_t introId) override;
  /// The entry stays the markup manager's: letting go only forgets it.
  void ReleaseMarkupEntry(void*) override {}
  void SetModelVariant(Instance&, uint8_t) override {}
  void SetColourParameter(Instance&, const float*) override {}
  void AdvanceAnimation(Instance&, float) override {}
  void ClearEffectFlag(Instance&, uint32_t) override {}
  void ReleasePhysics(Instance&) override {}
};

ServiceSlot<PlacedFamilyParts>& PlacedFamilyPartsSlot();
inline PlacedFamilyParts& GetPlacedFamilyParts() { return PlacedFamilyPartsSlot().Get(); }

}  // namespace zyn
