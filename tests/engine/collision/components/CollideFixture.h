/*
 * Puts one instance in its own world and, for the fixture's lifetime, installs doubles in the
 * service slots through which collide code reaches the instance parts, the physics side and the
 * planner. The doubles answer from public fields that a test sets, and count or record many of the
 * calls they receive. Model and settings bytes come from the packer's writers and stay owned by
 * the fixture, so pointers into them end with it. The constructor resets the event system and the
 * component array, and the destructor resets the array again before releasing the convex
 * geometries.
 */
#pragma once
// A collide component's surroundings for one test: an instance world, the collide array,
// object data whose collision models come from the packer's writer, and recording doubles of
// the instance parts, the physics side and the navigation planner.
//
//   ::test::CollideFixture f;
//   f.SetModels(source);                       // before creating the component
//   zyn::CollideComponent* c = f.Create();     // the instance's component, initialised

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/collision/components/CollideBodies.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/collision/components/CollideInstanceParts.h"
#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/ObjectCollisionModels.h"
#include "engine/collision/PlannerObstacles.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/physics/ObjectCollisionWriter.h"

namespace test {

// Answers are read from the fields at the time of the call, so a test can change them between
// calls. The instance argument is ignored throughout.
class FakeCollideParts final : public zyn::CollideInstanceParts {
 public:
  zyn::CollisionModelSource GetCollisionModels(const zyn::Instance&) override { return source; }
  uint32_t CurrentCollisionModel(const zyn::Instance&) override { return currentModel; }
  void CreateTriggerComponent(zyn::Instance&) override { ++triggers; }
  bool IsCompositeObject(const zyn::Instance&) override { return composite; }
  zyn::SegmentMatrices GetSegmentMatrices(zyn::Instance&, bool previous) override {
    std::vector<zyn::Matrix>& m = previous ? previousMatrices : matrices;
    // Without this return, the subtraction below would wrap around for an empty list.
    if (m.empty()) return {};
    // The first number leaves out the root and the extras, the second counts everything: a root,
    // three segments and one extra give 5 - 1 - 1 = 3 and 5. The pointer goes stale at the next
    // SetSegments for the same list.
    return {m.data(), static_cast<uint32_t>(m.size()) - 1 - extraMatrices, static_cast<uint32_t>(m.size())};
  }
  // Reports a hit for whatever is asked, with a translation of 7 on each axis, and keeps only the
  // latest request.
  int32_t FindCarrierMarker(zyn::Instance&, uint32_t idOrKey, bool byKey, zyn::Matrix& out, bool) override {
    carrierAsked = {idOrKey, byKey};
    out.BuildTranslation({7, 7, 7, 0});
    return 1;
  }
  void MarkDrawableDirty(zyn::Instance&) override { ++dirtyMarks; }

  /// Root first, then the segments, then `extraMatrices` extras.
  void SetSegments(std::vector<zyn::Matrix> segments, bool previous = false) {
    std::vector<zyn::Matrix>& m = previous ? previousMatrices : matrices;
    // Replaces the earlier list, starting from an identity root. Extras are passed at the end of
    // `segments` and the caller sets extraMatrices itself: three matrices with extraMatrices = 1
    // are reported as two segments out of four entries.
    m.assign(1, zyn::Matrix{});
    m[0].SetIdentity();
    m.insert(m.end(), segments.begin(), segments.end());
  }

  zyn::CollisionModelSource source;
  std::vector<zyn::Matrix> matrices;
  std::vector<zyn::Matrix> previousMatrices;
  // Applies to the current and the previous list alike, so both need the same number of extras.
  uint32_t extraMatrices = 0;
  std::pair<uint32_t, bool> carrierAsked = {0, false};
  int dirtyMarks = 0;
  uint32_t currentModel = 0;
  int triggers = 0;
  bool composite = false;
};

class FakeCollideBodies final : public zyn::CollideBodies {
 public:
  uint32_t CollectGeometries(zyn::Instance&, const zyn::CollideComponent&, zyn::CollisionGeomEntry** out,
                             uint32_t capacity) override {
    ++wakes;
    uint32_t n = 0;
    for (zyn::CollisionGeomEntry* entry : geometries) {
      // Entries beyond the capacity are dropped, and the result is the number written: three
      // geometries with a capacity of 2 return 2.
      if (n < capacity) out[n++] = entry;
    }
    return n;
  }
  void ApplyFilter(zyn::Instance&, const zyn::CollideComponent&, const zyn::CollisionFilterWords& words) override {
    applied.push_back(words);
  }
  zyn::CollisionGeomEntry* FindGeometry(zyn::Instance&, const zyn::CollideComponent&,
                                        const zyn::CollisionPrimRef& primitive) override {
    // Compares addresses, not contents, so `wanted` must point at the very record the component
    // looks up.
    return primitive.data.Get() == wanted ? found : nullptr;
  }
  bool ProxyFlags(zyn::Instance&, uint32_t& flags) override {
    // Written even when hasProxy is false, so the return value alone tells whether there is a
    // proxy.
    flags = proxyFlags;
    return hasProxy;
  }
  bool HasRigidBody(zyn::Instance&) override { return rigidBody; }

  std::vector<zyn::CollisionGeomEntry*> geometries;
  std::vector<zyn::CollisionFilterWords> applied;
  int wakes = 0;
  const uint8_t* wanted = nullptr;
  zyn::CollisionGeomEntry* found = nullptr;
  bool hasProxy = false;
  uint32_t proxyFlags = 0;
  bool rigidBody = false;
};

class FakePlanner final : public zyn::PlannerObstacles {
 public:
  // Mode is 1 for an obstacle and 2 for a repulsor; value is the first of the description's
  // values.
  struct Registration {
    int mode;
    uint16_t key;
    float value;
  };
  zyn::NavAgentGlue* CreateBoxGlue() override { return nullptr; }
  zyn::NavAgentGlue* CreateGlue(zyn::Instance&) override {
    ++created;
    // The address of a plain int serves as an opaque token and must never be read as a real glue.
    // Each call returns the same one, so tests count creations and releases instead of comparing
    // pointers.
    return reinterpret_cast<zyn::NavAgentGlue*>(&glue);
  }
  void RegisterObstacle(zyn::NavAgentGlue&, zyn::Instance&, const zyn::CollideObstacleDesc& desc,
                        uint16_t key) override {
    registrations.push_back({1, key, desc.values[0]});
  }
  void RegisterRepulsor(zyn::NavAgentGlue&, zyn::Instance&, const zyn::CollideObstacleDesc& desc,
                        uint16_t key) override {
    registrations.push_back({2, key, desc.values[0]});
  }
  void UpdateObstacle(zyn::NavAgentGlue&, zyn::Instance&) override { ++updates; }
  void PlaceBoxObstacle(zyn::NavAgentGlue&, const zyn::Vector3&, const zyn::Euler&, const zyn::Vector3&,
                        const zyn::NavObstacleSetup*, uint32_t) override {}
  void ReleaseGlue(zyn::NavAgentGlue*) override { ++released; }

  int glue = 0;
  int created = 0;
  int updates = 0;
  int released = 0;
  std::vector<Registration> registrations;
};

class CollideFixture {
 public:
  // Members are initialised before this body runs, so the doubles are already installed when the
  // event system and the array are set up.
  CollideFixture() : instance_(world_.Add(100)) {
    zyn::InitEventSystem();
    zyn::InitCollideComponentArray();
    instance_.objectData = &objectData;
  }
  ~CollideFixture() {
    // The body runs before any member is destroyed, so the doubles are still installed and the
    // model bytes still valid here.
    zyn::InitCollideComponentArray();
    if (models_ != nullptr) zyn::ReleaseConvexGeometries(*models_->As<zyn::ObjectCollisionModels>(0));
    zyn::UpdateEventSystem(0.0f, 0.0f);
  }
  CollideFixture(const CollideFixture&) = delete;
  CollideFixture& operator=(const CollideFixture&) = delete;

  /// The object's collision models, placed as the loader leaves them.
  void SetModels(const packer::ObjectCollisionSource& source) {
    // Call this once per fixture: a second call frees the earlier bytes, and the destructor
    // releases convex geometries only for the current models.
    models_ = std::make_unique<PlacedLayout>(packer::WriteObjectCollision(source));
    parts.source = {models_->As<zyn::ObjectCollisionModels>(0), models_->data(), models_->size()};
  }
  /// Settings placed the same way.
  const zyn::CollideSettings* SetSettings(const packer::CollideSettingsSource& source) {
    // The returned pointer is meant for Create and stays valid until the next SetSettings or the
    // end of the fixture.
    settings_ = std::make_unique<PlacedLayout>(packer::WriteCollideSettings(source));
    return settings_->As<zyn::CollideSettings>(0);
  }
  zyn::CollideComponent* Create(const zyn::CollideSettings* settings = nullptr) {
    return zyn::CreateCollideComponent(instance_.handle.slotIndex, instance_.handle.uniqueId, settings);
  }
  zyn::Instance& instance() { return instance_; }
  // Needs SetModels first, as there is no buffer before it.
  uint8_t* ModelBytes() const { return models_->data(); }

  zyn::ObjectData objectData;
  FakeCollideParts parts;
  FakeCollideBodies bodies;
  FakePlanner planner;

 private:
  InstanceWorld world_;
  zyn::Instance& instance_;
  // Declared after the doubles, so that on destruction the three services are withdrawn before the
  // objects they refer to go away.
  zyn::ScopedService<zyn::CollideInstanceParts> useParts_{zyn::CollideInstancePartsSlot(), parts};
  zyn::ScopedService<zyn::CollideBodies> useBodies_{zyn::CollideBodiesSlot(), bodies};
  zyn::ScopedService<zyn::PlannerObstacles> usePlanner_{zyn::PlannerObstaclesSlot(), planner};
  std::unique_ptr<PlacedLayout> models_;
  std::unique_ptr<PlacedLayout> settings_;
};

}  // namespace test
