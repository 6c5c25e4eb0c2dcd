#pragma once
// Fixtures of the multibody client's tests: a collision-set builder that writes primitive
// records of kinds 1, 5, 10 and 13 byte by byte at their stored offsets (low heap blocks, as
// loaded data is), instance links that hand the client those sets, masks, a static-shape
// field and the wind, and a scene with an initialised client, an instance array and the
// rigid-body components, with a scripted microsecond clock.
//
//   ::test::MultibodyScene scene;
//   ::test::CollisionSetBuilder set;
//   set.Sphere({.mass = 10, .radius = 2.0f, .centre = {0, 0, 1, 0}});
//   zyn::Instance& crate = scene.AddInstance(set.Build());
//   scene.client.CreateBody(crate, 0, nullptr, nullptr, 0.0f);

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "game/physics/collision/CollisionSet.h"
#include "game/physics/multibody/MultibodyInstanceLinks.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/collision/ShapeUserRecords.h"
#include "game/physics/collision/StaticShapeList.h"
#include "game/physics/multibody/VN9MultibodyClient.h"
#include "tests/support/InstanceFixtures.h"

namespace test {

/// Agreement expected of float results that went through a few products.
inline constexpr float kTolerance = 1e-4f;

/// One primitive's fields as object data holds them.
struct PrimitiveFields {
  uint8_t segment = 0;
  bool physical = true;
  uint8_t solid = 0;
  uint16_t mass = 0;
  zyn::Vector3 centre = {};
  zyn::Quaternion turn = {0.0f, 0.0f, 0.0f, 1.0f};
  zyn::Vector3 dimensions = {};  ///< box: full side lengths
  uint16_t radius = 0;
  uint16_t length = 0;
  int8_t explosion = 100;
  uint8_t surface = 0;
  bool neverShape = false;   ///< sphere: the byte at +2 is 2
  uint8_t tag0 = 1;          ///< bit 0: enabled
};

class CollisionSetBuilder {
 public:
  CollisionSetBuilder& Sphere(const PrimitiveFields& fields) {
    uint8_t* r = NewRecord(zyn::kSphereRecordSize);
    r[0] = fields.physical ? 0x80 : 0x00;
    r[2] = fields.neverShape ? 2 : 0;
    r[4] = fields.surface;
    Put16(r + 6, fields.radius);
    Put16(r + 8, static_cast<uint16_t>(static_cast<int16_t>(fields.centre.x)));
    Put16(r + 10, static_cast<uint16_t>(static_cast<int16_t>(fields.centre.y)));
    Put16(r + 12, static_cast<uint16_t>(static_cast<int16_t>(fields.centre.z)));
    Put16(r + 20, fields.mass);
    r[24] = static_cast<uint8_t>(fields.explosion);
    return Add(zyn::kPrimSphere, fields, r);
  }
  CollisionSetBuilder& Box(const PrimitiveFields& fields) {
    uint8_t* r = NewRecord(zyn::kBoxRecordSize);
    PutVector(r + 0, fields.dimensions);
    PutVector(r + 16, fields.centre);
    std::memcpy(r + 32, &fields.turn, 16);
    r[48] = fields.physical ? 0x80 : 0x00;
    r[50] = fields.solid;
    r[52] = fields.surface;
    Put16(r + 54, fields.mass);
    r[58] = static_cast<uint8_t>(fields.explosion);
    return Add(zyn::kPrimBox, fields, r);
  }
  CollisionSetBuilder& Capsule(const PrimitiveFields& fields) {
    uint8_t* r = NewRecord(zyn::kCapsuleRecordSize);
    PutVector(r + 0, fields.centre);
    std::memcpy(r + 16, &fields.turn, 16);
    r[32] = fields.physical ? 0x80 : 0x00;
    r[34] = fields.solid;
    r[36] = fields.surface;
    Put16(r + 38, fields.radius);
    Put16(r + 40, fields.length);
    Put16(r + 42, fields.mass);
    r[46] = static_cast<uint8_t>(fields.explosion);
    return Add(zyn::kPrimCapsule, fields, r);
  }
  /// A convex record with a point-mass-like inertia of `inertia` on the diagonal (no geometry).
  CollisionSetBuilder& Convex(const PrimitiveFields& fields, float inertia) {
    uint8_t* r = NewRecord(zyn::kConvexRecordSize);
    PutVector(r + 0, fields.centre);
    std::memcpy(r + 16, &fields.turn, 16);
    const float rows[9] = {inertia, 0, 0, 0, inertia, 0, 0, 0, inertia};
    std::memcpy(r + 48, rows, sizeof(rows));
    r[84] = fields.physical ? 0x80 : 0x00;
    r[86] = fields.solid;
    r[88] = fields.surface;
    Put16(r + 90, fields.mass);
    r[94] = static_cast<uint8_t>(fields.explosion);
    return Add(zyn::kPrimConvex, fields, r);
  }
  /// A primitive of a kind the client does not read.
  CollisionSetBuilder& Marker() {
    uint8_t* r = NewRecord(zyn::kMarkerRecordSize);
    return Add(zyn::kPrimMarker, PrimitiveFields{}, r);
  }
  /// The set over everything added so far (the same set again until more is added).
  zyn::CollisionSet* Build() {
    if (set_ != nullptr && set_->count == refs_.size()) return set_.get();
    table_.reset(new zyn::CollisionPrimRef[refs_.empty() ? 1 : refs_.size()]);
    for (size_t i = 0; i < refs_.size(); ++i) table_[i] = refs_[i];
    set_.reset(new zyn::CollisionSet{});
    set_->entries = table_.get();
    set_->count = static_cast<uint32_t>(refs_.size());
    return set_.get();
  }
  const zyn::CollisionPrimRef& Primitive(uint32_t index) const { return table_[index]; }

 private:
  static void Put16(uint8_t* at, uint16_t value) { std::memcpy(at, &value, 2); }
  static void PutVector(uint8_t* at, const zyn::Vector3& v) {
    const float lanes[4] = {v.x, v.y, v.z, 0.0f};
    std::memcpy(at, lanes, sizeof(lanes));
  }
  uint8_t* NewRecord(uint32_t size) {
    records_.emplace_back(new uint8_t[size]());
    return records_.back().get();
  }
  CollisionSetBuilder& Add(uint8_t kind, const PrimitiveFields& fields, uint8_t* record) {
    refs_.push_back(zyn::CollisionPrimRef{fields.tag0, 0, kind, fields.segment, record});
    return *this;
  }

  std::vector<std::unique_ptr<uint8_t[]>> records_;
  std::vector<zyn::CollisionPrimRef> refs_;
  std::unique_ptr<zyn::CollisionPrimRef[]> table_;
  std::unique_ptr<zyn::CollisionSet> set_;
};

/// Links that know each instance's sets, masks and static-shape field, and one wind.
class FakeInstanceLinks final : public zyn::MultibodyInstanceLinks {
 public:
  struct Parts {
    std::vector<const zyn::CollisionSet*> sets;
    uint32_t masks[3] = {};
    bool hasCollide = true;
    zyn::StaticShapeList* staticShapes = nullptr;
  };
  const zyn::CollisionSet* FindCollisionSet(zyn::Instance& instance, uint32_t index) override {
    Parts& parts = parts_[&instance];
    return index < parts.sets.size() ? parts.sets[index] : nullptr;
  }
  bool GetGroupMasks(zyn::Instance& instance, uint32_t masks[3]) override {
    Parts& parts = parts_[&instance];
    if (!parts.hasCollide) return false;
    std::memcpy(masks, parts.masks, sizeof(parts.masks));
    return true;
  }
  zyn::StaticShapeList** StaticShapesField(zyn::Instance& instance) override {
    Parts& parts = parts_[&instance];
    return parts.hasCollide ? &parts.staticShapes : nullptr;
  }
  zyn::Vector3 BoneRestPosition(zyn::Instance&, uint32_t bone) override {
    return zyn::Vector3{0.0f, 0.0f, 10.0f * static_cast<float>(bone), 0.0f};
  }
  bool GetSegmentMatrix(zyn::Instance&, uint32_t bone, zyn::Matrix* out) override {
    const auto found = segments.find(bone);
    if (found == segments.end()) return false;
    *out = found->second;
    return true;
  }
  bool GetPreviousSegmentMatrix(zyn::Instance&, uint32_t bone, zyn::Matrix* out) override {
    const auto found = previousSegments.find(bone);
    if (found == previousSegments.end()) return false;
    *out = found->second;
    return true;
  }
  const zyn::FamilyMarker* ModelMarkers(zyn::Instance&, uint32_t model, uint32_t* count) override {
    *count = model < models.size() ? static_cast<uint32_t>(models[model].size()) : 0;
    return model < models.size() ? models[model].data() : nullptr;
  }
  zyn::Matrix* MatricesToMove(zyn::Instance&, uint32_t* count) override {
    *count = 0;
    return nullptr;
  }
  bool GetUberSectionPosition(zyn::Instance&, zyn::Vector3* out) override {
    *out = uberPosition;
    return true;
  }
  bool ResolveMarkerMatrix(zyn::Instance&, uint32_t marker, zyn::Matrix* out) override {
    if (marker != 1) return false;
    out->BuildTranslation(markerPosition);
    return true;
  }
  bool GetPlayerAnchorMatrix(zyn::Instance&, zyn::Matrix*) override { return false; }
  bool InAlternateStance(zyn::Instance&) override { return alternateStance; }
  bool NpcStatePropertyHolds(zyn::Instance&) override { return false; }
  void RunNpcProxyHooks(zyn::Instance&) override {}
  bool SetSoundParameter(zyn::Instance&, uint32_t parameter, float value) override {
    sound[parameter] = value;
    return true;
  }
  zyn::Vector3 WindAt(zyn::Instance&, const zyn::Vector3&) override { return wind; }

  Parts& Of(zyn::Instance& instance) { return parts_[&instance]; }
  zyn::Vector3 wind = {};
  zyn::Vector3 uberPosition = {};
  std::map<uint32_t, float> sound;  ///< the last value of each sound parameter set
  zyn::Vector3 markerPosition = {};  ///< where marker 1 is
  std::map<uint32_t, zyn::Matrix> segments;           ///< segment matrices by bone (every instance)
  std::map<uint32_t, zyn::Matrix> previousSegments;   ///< the previous frame's
  std::vector<std::vector<zyn::FamilyMarker>> models;  ///< markers by model (every instance)
  bool alternateStance = false;

 private:
  std::map<zyn::Instance*, Parts> parts_;
};

/// A scripted microsecond clock: each reading returns `now`, then moves it on by `tick`.
inline uint64_t& ScriptedNow() {
  static uint64_t now = 0;
  return now;
}
inline uint64_t& ScriptedTick() {
  static uint64_t tick = 0;
  return tick;
}
inline uint64_t ReadScriptedNow() {
  const uint64_t now = ScriptedNow();
  ScriptedNow() += ScriptedTick();
  return now;
}

class MultibodyScene {
 public:
  MultibodyScene() {
    zyn::ConstructRigidbodyComponentArray();
    ScriptedNow() = 1000;
    ScriptedTick() = 0;
    client.SetClock(&ReadScriptedNow);
    client.Initialise();
  }
  ~MultibodyScene() {
    // What a test left in the world gives back its owner records.
    for (zyn::PhysicsShape* shape = World().ActiveShapes(); shape != nullptr; shape = shape->nextActive) {
      zyn::FreeShapeUserRecord(shape);
    }
    zyn::ConstructRigidbodyComponentArray();
    ScriptedTick() = 0;
  }
  MultibodyScene(const MultibodyScene&) = delete;
  MultibodyScene& operator=(const MultibodyScene&) = delete;

  /// A live instance with the set as its set 0 and a rigid-body component.
  zyn::Instance& AddInstance(const zyn::CollisionSet* set, bool withRigidBody = true) {
    zyn::Instance& instance = instances.Add(nextId_++);
    links.Of(instance).sets.push_back(set);
    if (withRigidBody) zyn::CreateRigidbodyComponent(instance, nullptr);
    return instance;
  }
  zyn::PhysicsWorld& World() { return *client.World(); }

  InstanceWorld instances;
  FakeInstanceLinks links;
  zyn::ScopedService<zyn::MultibodyInstanceLinks> useLinks{zyn::MultibodyInstanceLinksSlot(), links};
  zyn::VN9MultibodyClient client;

 private:
  uint32_t nextId_ = 100;
};

}  // namespace test
