#pragma once
// What the ground probe, the carrier rides and the water probe ask of the object model, the
// collide component's contact and surface, the effects component and the water volumes.
// Those parts are not built for these callers yet, so the least answers know of nothing:
// hits carry no owner or surface flags, no motion, no water.
//
//   zyn::GroundContacts& contacts = zyn::GroundContactsSlot().Get();
//   contacts.DescribeHit(hit, ground);   // owner, record type, surface flags, material

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class Player;
struct SimpleRayHit;
struct WaterDepthRecord;

/// What a probe's hit stands on, as the object model reads it.
struct GroundHit {
  Instance* owner = nullptr;     ///< instance hits: the owner of the collision record hit
  int32_t recordType = 0;        ///< instance hits: the record's type (0, 1 or 3)
  int32_t recordKind = 0;        ///< instance hits: the owner record's kind
  uint32_t surfaceFlags = 0;     ///< the hit's surface flags
  uint32_t material = 0;         ///< the static hit's material, or the record's at its type
  uint32_t contactData = 0;      ///< the contact data kept with the normal
  int32_t bone = -1;             ///< the record's bone, -1 for none
  const void* record = nullptr;  ///< the ground record
};

/// The velocity and acceleration an instance's motion is projected with.
struct ProjectedMotion {
  Vector3 velocity;
  Vector3 acceleration;
};

class GroundContacts {
 public:
  virtual ~GroundContacts() = default;

  /// The world's mode flag, which chooses the probes' collision masks.
  virtual bool WorldModeFlag() = 0;
  /// Fills `out` for a hit of the collision world.
  virtual void DescribeHit(const SimpleRayHit& hit, GroundHit& out) = 0;

  /// The collide component: clear its contact flags; keep a contact normal and data; make
  /// a hit its current surface (null clears it).
  virtual void ClearContact(Instance& instance) = 0;
  virtual void SetContact(Instance& instance, const Vector3& normal, uint32_t data) = 0;
  virtual void SetCurrentSurface(Instance& instance, const SimpleRayHit* hit) = 0;
  /// The effects component takes a point and its update flag.
  virtual void SetEffectsPoint(Instance& instance, const Vector3& point, bool update) = 0;
  /// The object model's ground-contact step with the probe's x and a.
  virtual void GroundContactStep(Instance& instance, const Vector3& point, float x, float a) = 0;
  /// The object model's water classification of an instance with its probe record.
  virtual uint32_t ClassifyWater(Instance& instance, WaterDepthRecord& record) = 0;
  /// Refreshes the segment matrices of the instance and its hierarchy chain by a move.
  virtual void RefreshSegmentMatrices(Instance& instance, const Vector3& displacement) = 0;
  /// The instance's projected motion, null for none.
  virtual ProjectedMotion* FindMotion(Instance& instance) = 0;

  /// The water volume the player is in, null for none; forget it.
  virtual Instance* PlayerWaterVolume(Player& player) = 0;
  virtual void ForgetWaterVolume(Player& player) = 0;
  /// The surface height of a water volume instance.
  virtual float WaterSurfaceHeight(Instance& volume) = 0;
};

/// No owners, flags, motion or water; the steps do nothing.
class LeastGroundContacts final : public GroundContacts {
 public:
  bool WorldModeFlag() override { return false; }
  void DescribeHit(const SimpleRayHit&, GroundHit& out) override { out = GroundHit(); }
  void ClearContact(Instance&) override {}
  void SetContact(Instance&, const Vector3&, uint32_t) override {}
  void SetCurrentSurface(Instance&, const SimpleRayHit*) override {}
  void SetEffectsPoint(Instance&, const Vector3&, bool) override {}
  void GroundContactStep(Instance&, const Vector3&, float, float) override {}
  uint32_t ClassifyWater(Instance&, WaterDepthRecord&) override { return 0; }
  void RefreshSegmentMatrices(Instance&, const Vector3&) override {}
  ProjectedMotion* FindMotion(Instance&) override { return nullptr; }
  Instance* PlayerWaterVolume(Player&) override { return nullptr; }
  void ForgetWaterVolume(Player&) override {}
  float WaterSurfaceHeight(Instance&) override { return 0.0f; }
};

/// The contacts in force.
ServiceSlot<GroundContacts>& GroundContactsSlot();

}  // namespace zyn
