#pragma once
// What the markup manager and the ledge search ask of subsystems above the world: the
// owner's markup frame (its segment matrices, now and in the previous frame), the markup
// table of its model, the scene offset of a unit, whether the owner's collision or drawable
// hides its markups, the owner's body velocity and two-point segment, a ledge searcher's
// player record and ledge angle, the frame time scale, the effects system's markup effects
// and the network mirror of markup state. Until those subsystems install theirs, the least
// services read the owner's world matrix as every frame, hide nothing, move nothing, know
// no players, make no effects and run offline.
//
//   zyn::ScopedService<zyn::MarkupServices> use(zyn::MarkupServicesSlot(), fake);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct Markup;
struct MarkupData;
struct StreamUnit;

class MarkupServices {
 public:
  virtual ~MarkupServices() = default;
  /// The owner's segment matrix `bone` in this frame; false when it has none.
  virtual bool OwnerFrame(Instance& owner, int16_t bone, Matrix& out) = 0;
  /// The same matrix of the previous frame; false when it has none.
  virtual bool OwnerPreviousFrame(Instance& owner, int16_t bone, Matrix& out) = 0;
  /// True when the owner's object, collision or (for attached markups) drawable state
  /// makes its markups inactive.
  virtual bool OwnerHidesMarkups(Instance& owner, bool attached) = 0;
  /// The velocity of the owner's rigid body; false without one.
  virtual bool OwnerBodyVelocity(Instance& owner, Vector3& out) = 0;
  /// The owner's answer to the two-point segment query; false when it gives none.
  virtual bool OwnerSegment(Instance& owner, Vector3& first, Vector3& second) = 0;
  /// The markup table of the owner's current model; false when it has none.
  virtual bool ModelMarkups(Instance& owner, MarkupData*& table, uint32_t& count) = 0;
  /// The world offset of the unit's scene (its parent's, for a sub-unit).
  virtual Vector3 UnitSceneOffset(StreamUnit& unit) = 0;
  /// For a subject with a player record: true, with the ledge angle (degrees) of its
  /// object record; false otherwise.
  virtual bool SubjectLedgeAngle(Instance& subject, int16_t& degrees) = 0;
  /// The frame time scale (1.0 = one 30 Hz frame).
  virtual float FrameTimeScale() = 0;
  /// The effects system takes a new unit markup (it picks the effect from the record).
  virtual void AddMarkupEffect(Markup& markup) = 0;
  /// The effects system drops the markup's effect.
  virtual void DropMarkupEffect(Markup& markup) = 0;
  /// True offline or on the network host.
  virtual bool IsOfflineOrHost() = 0;
  /// True when the markup mirror resolves and is the settled master here.
  virtual bool MirrorSettled() = 0;
  /// The mirror's entry of pool record `index` takes the markup's state.
  virtual void MirrorUpdate(uint32_t index, const Markup& markup) = 0;
  /// The mirror's entry of pool record `index` goes.
  virtual void MirrorRemove(uint32_t index) = 0;
  /// On the network host, publishes the mirror object; false when none was made.
  virtual bool PublishMirror() = 0;
};

ServiceSlot<MarkupServices>& MarkupServicesSlot();

}  // namespace zyn
