#pragma once
// What a spawn from a spawn record needs of the subsystems around it: object data (loaded on
// demand), the source's matrices and unit, the birth itself, velocities, the players, the
// network and attachment. The least parts find no object data, so nothing is spawned; the
// gameplay layer installs the real ones.
//
//   zyn::SpawnParts& parts = zyn::SpawnPartsSlot().Get();
//   const zyn::ObjectData* data = parts.FindObjectData(record.objectId);

#include <cstdint>
#include <vector>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct ObjectData;
struct NetBirthRecord;

/// An instance's linear and angular velocity.
struct SpawnMotion {
  Vector3 linear;
  Vector3 angular;
};

class SpawnParts {
 public:
  virtual ~SpawnParts() = default;
  /// The object's loaded data; when not loaded, requests it, finishes pending reads and looks
  /// again. Null when still missing.
  virtual const ObjectData* FindObjectData(uint16_t objectId) = 0;
  /// The world matrix of the source's segment with that key; false when it has none.
  virtual bool SegmentMatrix(Instance& source, int32_t key, Matrix* out) = 0;
  virtual void WorldMatrix(Instance& source, Matrix* out) = 0;
  virtual uint16_t StreamUnit(Instance& source) = 0;
  /// First geometry hit (mask 0x47) of the ray; false when none.
  virtual bool CastUp(const Vector3& from, const Vector3& to, Vector3* hit) = 0;
  virtual bool NetworkGameRunning() = 0;
  virtual Instance* Birth(uint16_t unitId, const Vector3& position, const Euler& rotation, const ObjectData& data,
                          const NetBirthRecord* net) = 0;
  virtual void CopyNetReference(Instance& from, Instance& to) = 0;
  /// Position of the player nearest `from`; false without players.
  virtual bool NearestPlayerPosition(const Vector3& from, Vector3* out) = 0;
  /// The body's velocities, else the motion record's, else zero.
  virtual SpawnMotion Velocity(Instance& instance) = 0;
  /// Sets the body's and the motion record's velocities.
  virtual void SetVelocity(Instance& instance, const SpawnMotion& motion) = 0;
  /// The sections of an uber object; empty for any other instance.
  virtual std::vector<Instance*> UberSections(Instance& instance) = 0;
  virtual void AttachTo(Instance& child, Instance& parent, uint8_t mode, int32_t key) = 0;
};

class LeastSpawnParts final : public SpawnParts {
 public:
  const ObjectData* FindObjectData(uint16_t) override { return nullptr; }
  bool SegmentMatrix(Instance&, int32_t, Matrix*) override { return false; }
  void WorldMatrix(Instance&, Matrix* out) override { out->SetIdentity(); }
  uint16_t StreamUnit(Instance&) override { return 0; }
  bool CastUp(const Vector3&, const Vector3&, Vector3*) override { return false; }
  bool NetworkGameRunning() override { return false; }
  Instance* Birth(uint16_t, const Vector3&, const Euler&, const ObjectData&, const NetBirthRecord*) override {
    return nullptr;
  }
  void CopyNetReference(Instance&, Instance&) override {}
  bool NearestPlayerPosition(const Vector3&, Vector3*) override { return false; }
  SpawnMotion Velocity(Instance&) override { return {}; }
  void SetVelocity(Instance&, const SpawnMotion&) override {}
  std::vector<Instance*> UberSections(Instance&) override { return {}; }
  void AttachTo(Instance&, Instance&, uint8_t, int32_t) override {}
};

ServiceSlot<SpawnParts>& SpawnPartsSlot();

}  // namespace zyn
