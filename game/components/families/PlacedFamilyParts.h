#pragma once
// What the tether, markup-anchor and fader families ask of the code around them: their
// placement's and object's family records, the unit's markers, an object's piece bodies, the
// markup manager's anchor entries and the fader's model, colour, animation, effect and physics.
// The game's parts read the records from the placement and the object data (bounded by the
// data that holds them), take the pieces from the object's queries 334 and 335, find anchor
// entries in the installed markup manager, switch the mesh's model, set the render model's
// colour parameter, animate the instance themselves and release its physics through the
// multibody client. They know no unit markers (the unit data carries no marker table) and
// leave the effect flags alone (no effect component keeps flags).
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

class GamePlacedFamilyParts final : public PlacedFamilyParts {
 public:
  std::span<const std::byte> IntroFamilyRecord(Instance& instance) override;
  std::span<const std::byte> ObjectFamilyRecord(Instance& instance) override;
  bool UnitMarker(Instance&, uint16_t, Vector3*) override { return false; }
  /// Piece `piece` of the object's piece list (queries 334 and 335; an object without a family
  /// query routine answers them as the base routine does) and its rigid body.
  PhysicsBody* PieceBody(Instance& object, uint8_t piece) override;
  /// The installed markup manager's first markup of the kind keyed by the intro id (its
  /// owner's unique id or its data's intro id); null without a manager or a match.
  void* AcquireMarkupEntry(Instance& instance, uint32_t introId) override;
  /// The entry stays the markup manager's: letting go only forgets it.
  void ReleaseMarkupEntry(void*) override {}
  /// The mesh's model; nothing for an index the object has no model for.
  void SetModelVariant(Instance& instance, uint8_t modelIndex) override;
  /// Parameter vector 0 of the drawable's render model.
  void SetColourParameter(Instance& instance, const float colour[4]) override;
  /// The instance is animated by its family from then on: the world's step leaves it alone.
  void AdvanceAnimation(Instance& instance, float frames) override;
  void ClearEffectFlag(Instance&, uint32_t) override {}
  /// Its body and static shapes leave the physics world.
  void ReleasePhysics(Instance& instance) override;
};

ServiceSlot<PlacedFamilyParts>& PlacedFamilyPartsSlot();
inline PlacedFamilyParts& GetPlacedFamilyParts() { return PlacedFamilyPartsSlot().Get(); }

}  // namespace zyn
