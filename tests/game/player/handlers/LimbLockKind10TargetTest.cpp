// The kind-10 limb target: the lock's probe along the line from the limb's bone toward bone 1,
// refined once from the first hit, taken only on bone 1's side of the bone, held within 2.0 of
// the locked point while the lock is engaged over her root, and installed by the traversal
// target set-up like the other kinds.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "engine/anim/ik/LimbLockController.h"
#include "engine/anim/ik/LimbLockRayService.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/player/climb/LimbTargets.h"
#include "game/player/handlers/markup/LimbLockKind10Target.h"
#include "tests/game/player/activities/ActivityRig.h"

namespace limb_lock_kind10_target_test {

using test_activities::ActivityRig;
using test_activities::Near;
using zyn::Vector3;

// Answers the casts in turn with the scripted hits (none left: a miss) and keeps what was asked.
class ScriptedRays final : public zyn::LimbLockRayService {
 public:
  bool Cast(const Vector3& from, const Vector3& to, zyn::Instance*, zyn::RayHit* hit) override {
    casts.push_back({from, to});
    if (hits.empty()) return false;
    *hit = {};
    hit->point = hits.front();
    hit->normal = {0.0f, 0.0f, 1.0f, 0.0f};
    hit->kind = zyn::kRayHitStatic;
    hits.pop_front();
    return true;
  }
  std::deque<Vector3> hits;
  std::vector<std::pair<Vector3, Vector3>> casts;
};

constexpr int16_t kFootBone = 2;

// Her root (bone 0) 1 above her position, her hip (bone 1) 10 up, her foot (bone 2) at her
// position: the probe runs from 3 above the foot to 4 below it.
class Kind10Rig {
 public:
  Kind10Rig() {
    settings.chain = -1;
    settings.endBone = kFootBone;
    settings.rayUp = 3.0f;
    settings.rayDown = 4.0f;
    settings.minimumNormalZ = 0.5f;
    settings.flags = zyn::kLimbLockUsable | zyn::kLimbLockEnableOnAssign;
    Place(0, {0.0f, 0.0f, 1.0f, 0.0f});
    Place(1, {0.0f, 0.0f, 10.0f, 0.0f});
    Place(2, {0.0f, 0.0f, 0.0f, 0.0f});
    rig.hero->position = {0.0f, 0.0f, 0.0f, 0.0f};
    owner.instance = rig.hero;
    owner.matrices = matrices.data();
    owner.boneCount = static_cast<uint32_t>(matrices.size());
  }
  void Place(size_t bone, const Vector3& at) { matrices[bone].BuildTranslation(at); }
  /// A lock on `locked`, engaged or not (it probes nothing of its own).
  std::unique_ptr<zyn::GenericLimbLockController> Lock(const Vector3& locked, bool engaged) {
    auto lock = std::make_unique<zyn::GenericLimbLockController>(owner, &settings);
    lock->SetTargetPosition(locked);
    if (engaged) lock->Engage();
    return lock;
  }

  ActivityRig rig;
  zyn::LimbLockSettings settings = {};
  std::vector<zyn::Matrix> matrices = std::vector<zyn::Matrix>(3);
  zyn::LimbLockOwner owner;
  ScriptedRays rays;
  zyn::ScopedService<zyn::LimbLockRayService> useRays{zyn::LimbLockRaySlot(), rays};
};

TEST(LimbLockKind10Target, ProbesAlongTheLimbAndRefinesFromTheFirstHit) {
  const Vector3 up = {0.0f, 0.0f, 1.0f, 0.0f};
  struct Case {
    const char* what;
    std::vector<Vector3> hits;
    size_t casts;
    Vector3 expected;
  };
  const Case cases[] = {
      {"both probes hit: the second", {{0, 0, 0.5f, 0}, {0, 0, 0.75f, 0}}, 2, {0, 0, 0.75f, 0}},
      {"the second misses: the first kept", {{0, 0, 0.5f, 0}}, 2, {0, 0, 0.5f, 0}},
      {"the first misses: none", {}, 1, {}},
      {"the surface below the bone: none", {{0, 0, -0.5f, 0}, {0, 0, -0.25f, 0}}, 2, {}},
      {"the surface at the bone: none", {{0, 0, 0, 0}, {0, 0, 0, 0}}, 2, {}},
  };
  for (const Case& c : cases) {
    Kind10Rig r;
    r.rays.hits.assign(c.hits.begin(), c.hits.end());
    zyn::GenericLimbLockController lock(r.owner, &r.settings);
    EXPECT_TRUE(Near(zyn::LimbLock_Kind10Target(lock), c.expected)) << c.what;
    ASSERT_EQ(r.rays.casts.size(), c.casts) << c.what;
    EXPECT_TRUE(Near(r.rays.casts[0].first, {0, 0, 3, 0})) << c.what;
    EXPECT_TRUE(Near(r.rays.casts[0].second, {0, 0, -4, 0})) << c.what;
    if (c.casts == 2) {
      const Vector3 from = {c.hits[0].x, c.hits[0].y, c.hits[0].z + 3.0f, 0.0f};
      EXPECT_TRUE(Near(r.rays.casts[1].first, from)) << c.what << ": from the first hit";
    }
    if (!c.expected.IsZero()) {
      EXPECT_TRUE(Near(lock.TargetPosition(), c.expected)) << c.what;
      EXPECT_TRUE(Near(lock.SurfaceNormal(), up)) << c.what << ": the probe direction";
    }
  }
}

TEST(LimbLockKind10Target, ABoneLinedUpWithBoneOneHasNoTarget) {
  Kind10Rig r;
  r.Place(1, {0.0f, 0.0f, 0.0f, 0.0f});
  r.rays.hits = {{0, 0, 0.5f, 0}};
  zyn::GenericLimbLockController lock(r.owner, &r.settings);
  EXPECT_TRUE(Near(zyn::LimbLock_Kind10Target(lock), {}));
  EXPECT_TRUE(r.rays.casts.empty());
  // A lock without bone matrices has none either.
  zyn::LimbLockOwner bare;
  bare.instance = r.rig.hero;
  zyn::GenericLimbLockController none(bare, &r.settings);
  EXPECT_TRUE(Near(zyn::LimbLock_Kind10Target(none), {}));
}

TEST(LimbLockKind10Target, TheLockedPointHoldsTheLimbWithinTwo) {
  const Vector3 locked = {2.0f, 0.0f, 1.0f, 0.0f};
  const Vector3 hit = {0.0f, 0.0f, 1.0f, 0.0f};  // 2.0 from the locked point: kept
  const Vector3 far = {-3.0f, 0.0f, 1.0f, 0.0f};  // 5.0 from it: pulled back to 0.0
  struct Case {
    const char* what;
    bool engaged;
    Vector3 root;
    Vector3 locked;
    Vector3 surface;
    Vector3 expected;
  };
  const Case cases[] = {
      {"within the reach", true, {0, 0, 1, 0}, locked, hit, hit},
      {"beyond it: pulled back", true, {0, 0, 1, 0}, locked, far, {0, 0, 1, 0}},
      {"not engaged", false, {0, 0, 1, 0}, locked, far, far},
      {"her root 2.0 from her position", true, {0, 0, 2, 0}, locked, far, far},
      {"no locked point", true, {0, 0, 1, 0}, {}, far, far},
  };
  for (const Case& c : cases) {
    Kind10Rig r;
    r.Place(0, c.root);
    auto lock = r.Lock(c.locked, c.engaged);
    ASSERT_EQ(lock->IsEngaged(), c.engaged) << c.what;
    r.rays.hits = {c.surface, c.surface};
    r.Place(2, {c.surface.x, 0.0f, 0.0f, 0.0f});  // the foot under the surface
    r.Place(1, {c.surface.x, 0.0f, 10.0f, 0.0f});
    EXPECT_TRUE(Near(zyn::LimbLock_Kind10Target(*lock), c.expected, 1e-3f)) << c.what;
  }
}

TEST(LimbLockKind10Target, InstalledForCallbackKindTen) {
  Kind10Rig r;
  std::vector<std::unique_ptr<zyn::LimbTarget::Binding>> bindings;
  zyn::GenericLimbLockController lock(r.owner, &r.settings);
  ASSERT_TRUE(zyn::LimbTarget::Install(*r.rig.player, lock, 61, zyn::LimbTarget::kProbeTowardBoneOne, bindings));
  ASSERT_EQ(bindings.size(), 1u);
  r.rays.hits = {{0, 0, 0.5f, 0}};
  lock.Engage();  // the lock asks its callback for the target
  EXPECT_FALSE(lock.Failed());
  EXPECT_TRUE(Near(lock.TargetPosition(), {0, 0, 0.5f, 0}));
  EXPECT_TRUE(Near(lock.Target().point, {0, 0, 0.5f, 0}));
  // With nothing to meet the zero answer fails the lock.
  lock.Disengage();
  lock.Engage();
  EXPECT_TRUE(lock.Failed());
  EXPECT_FALSE(zyn::LimbTarget::Install(*r.rig.player, lock, 61, 8, bindings));
  EXPECT_EQ(bindings.size(), 1u);
}

}  // namespace limb_lock_kind10_target_test
