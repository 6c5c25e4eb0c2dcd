// Each pair kind, overlapping and separated, at the same random poses for both engines: the
// engine's MprPenetration (or MprIntersect) beside Bullet's btGjkPairDetector with
// btGjkEpaPenetrationDepthSolver. Both report a normal and a depth per pair.

#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <memory>
#include <random>
#include <vector>

#include "engine/collision/geometry/Geom.h"
#include "engine/collision/geometry/Mpr.h"

namespace {

// Runs the same shapes at the same poses through both engines. GetShapes and GetPoses build their
// data once from fixed seeds, and each benchmark converts the poses to its engine's own transform
// type before timing starts. The timed loop then walks all pose pairs, and the contacts and
// depth_sum counters show whether the two engines agree on what they found. Shapes picks the two
// sides by pair kind, so an engine benchmark and its Bullet partner differ only in the query.
constexpr int kPoses = 256;
constexpr int kHullPoints = 12;

enum PairKind { kSphereBox, kBoxBox, kHullHull };

struct Pose {
  zyn::Vector3 position;
  zyn::Quaternion orientation;
};

btTransform ToBullet(const Pose& pose) {
  return btTransform(btQuaternion(pose.orientation.x, pose.orientation.y, pose.orientation.z, pose.orientation.w),
                     btVector3(pose.position.x, pose.position.y, pose.position.z));
}

/// The shapes of one side: A at the origin frame of each pose pair, B at a distance.
struct Shapes {
  // Root of the wrap tree; each wrap is handed its two children as unique_ptrs, so nothing else
  // holds the leaves.
  std::unique_ptr<zyn::Geom> hull;
  std::unique_ptr<btConvexHullShape> bulletHull;
  // Sizes are written once per engine and must stay equal: radius 0.8 and half extents 0.6, 0.8,
  // 1.0 on both sides.
  zyn::GeomSphere sphere{{}, 0.8f};
  zyn::GeomBox box{{0.6f, 0.8f, 1.0f, 0.0f}};
  btSphereShape bulletSphere{0.8f};
  btBoxShape bulletBox{btVector3(0.6f, 0.8f, 1.0f)};

  Shapes() {
    std::mt19937 random(3);
    // Three normal deviates scaled to unit length give directions spread evenly over the sphere,
    // so the hull's points lie on a sphere of radius 1.
    std::normal_distribution<float> lane;
    bulletHull = std::make_unique<btConvexHullShape>();
    std::vector<std::unique_ptr<zyn::Geom>> leaves;
    for (int i = 0; i < kHullPoints; ++i) {
      zyn::Vector3 p{lane(random), lane(random), lane(random), 0.0f};
      p.NormalizeOrZero();
      leaves.push_back(std::make_unique<zyn::GeomPoint>(p));
      // False puts off the bounding box update for each point; recalcLocalAabb does it once after
      // the last one.
      bulletHull->addPoint(btVector3(p.x, p.y, p.z), false);
    }
    bulletHull->recalcLocalAabb();
    // Bullet's default margin would swell the hull beyond its points, so zero keeps both engines
    // on the same surface. The sphere gets no such call, since in Bullet its margin is its radius.
    bulletHull->setMargin(0.0f);
    bulletBox.setMargin(0.0f);
    // The hull as a balanced tree of wraps over its points.
    while (leaves.size() > 1) {
      std::vector<std::unique_ptr<zyn::Geom>> next;
      // Each round wraps neighbours in pairs and halves the list: 12, 6, 3, 2, 1. The bound i + 1
      // < size stops before an unpaired last leaf, which the line after the loop carries up
      // unwrapped, as happens at 3.
      for (size_t i = 0; i + 1 < leaves.size(); i += 2) {
        next.push_back(std::make_unique<zyn::GeomWrap>(std::move(leaves[i]), std::move(leaves[i + 1])));
      }
      if (leaves.size() % 2 == 1) next.push_back(std::move(leaves.back()));
      leaves = std::move(next);
    }
    hull = std::move(leaves[0]);
  }

  const zyn::Geom& First(PairKind kind) const {
    if (kind == kSphereBox) return sphere;
    if (kind == kBoxBox) return box;
    return *hull;
  }
  const zyn::Geom& Second(PairKind kind) const {
    if (kind == kHullHull) return *hull;
    return box;
  }
  const btConvexShape* BulletFirst(PairKind kind) const {
    // The arms have different pointer types, so the casts to the common base are what lets the
    // conditional compile.
    return kind == kSphereBox ? static_cast<const btConvexShape*>(&bulletSphere)
                              : kind == kBoxBox ? static_cast<const btConvexShape*>(&bulletBox) : bulletHull.get();
  }
  const btConvexShape* BulletSecond(PairKind kind) const {
    return kind == kHullHull ? static_cast<const btConvexShape*>(bulletHull.get()) : &bulletBox;
  }
};

const Shapes& GetShapes() {
  // Built on the first call, which each benchmark makes before its timed loop.
  static const Shapes shapes;
  return shapes;
}

/// Pose pairs: B's centre 0.3-1.2 from A's (overlapping) or 2.6-4 (separated).
const std::vector<std::pair<Pose, Pose>>& GetPoses(bool overlapping) {
  static const auto make = [](bool near) {
    std::mt19937 random(near ? 11 : 12);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    // The near limit of 1.2 is twice the box's smallest half extent, 0.6. Each box holds a ball of
    // radius 0.6 about its centre, so two boxes closer than that overlap however they are turned.
    std::uniform_real_distribution<float> distance(near ? 0.3f : 2.6f, near ? 1.2f : 4.0f);
    auto turn = [&] {
      zyn::Quaternion q{unit(random), unit(random), unit(random), unit(random)};
      q.Normalize();
      return q;
    };
    std::vector<std::pair<Pose, Pose>> poses;
    for (int i = 0; i < kPoses; ++i) {
      zyn::Vector3 offset{unit(random), unit(random), unit(random), 0.0f};
      offset.NormalizeOrZero();
      const float d = distance(random);
      const zyn::Vector3 a{unit(random), unit(random), unit(random), 0.0f};
      const zyn::Vector3 b{a.x + offset.x * d, a.y + offset.y * d, a.z + offset.z * d, 0.0f};
      // Braced lists are evaluated left to right, so A's turn is drawn before B's and the random
      // sequence stays fixed. Reordering any draw changes all later poses.
      poses.push_back({{a, turn()}, {b, turn()}});
    }
    return poses;
  };
  static const auto nearPoses = make(true);
  static const auto farPoses = make(false);
  return overlapping ? nearPoses : farPoses;
}

/// A placement matrix for a shared geometry at a pose.
zyn::Matrix PoseMatrix(const Pose& pose) {
  zyn::Matrix m;
  m.FromQuaternionTranslation(pose.orientation, pose.position);
  return m;
}

// Kind and distance class are template arguments, so each combination is a function of its own
// with its choice of shapes fixed at compile time.
template <PairKind kKind, bool kOverlapping>
void BM_EnginePenetration(benchmark::State& state) {
  const Shapes& shapes = GetShapes();
  const auto& poses = GetPoses(kOverlapping);
  std::vector<std::pair<zyn::Matrix, zyn::Matrix>> placements;
  for (const auto& [a, b] : poses) placements.push_back({PoseMatrix(a), PoseMatrix(b)});
  int contacts = 0;
  double depth = 0.0;
  for (auto _ : state) {
    depth = 0.0;
    for (const auto& [ma, mb] : placements) {
      // Placing the shapes is inside the timed loop and so part of the measured cost; building the
      // matrices is not.
      const zyn::PlacedGeom a(shapes.First(kKind), ma), b(shapes.Second(kKind), mb);
      zyn::MprContact contact;
      const bool touching = zyn::MprPenetration(a, b, nullptr, zyn::kMprPenetrationTolerance, zyn::kMprBudget,
                                                &contact) == zyn::MprOutcome::kContact;
      // Contacts add up over all passes and are divided by the iteration count at the end, whereas
      // depth restarts with each pass and so holds the last pass's sum.
      contacts += touching;
      if (touching) depth -= contact.depth;
      benchmark::DoNotOptimize(contact);
    }
  }
  state.counters["contacts"] = contacts / static_cast<double>(state.iterations());
  state.counters["depth_sum"] = depth;
  state.SetItemsProcessed(state.iterations() * kPoses);
}

/// Bullet's distance or penetration query for one pair.
struct BulletPair {
  // The simplex and depth solvers are kept from pair to pair, as the detector takes them by
  // pointer. The detector itself is built anew for each test.
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver epa;

  bool Test(const btConvexShape* a, const btConvexShape* b, const btTransform& ta, const btTransform& tb,
            btPointCollector* out) {
    btGjkPairDetector detector(a, b, &simplex, &epa);
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = ta;
    input.m_transformB = tb;
    detector.getClosestPoints(input, *out, nullptr);
    // A separated pair also yields a result, with a positive distance, so the sign has to be
    // checked too. A distance of exactly 0 counts as no contact.
    return out->m_hasResult && out->m_distance < 0.0f;
  }
};

template <PairKind kKind, bool kOverlapping>
void BM_BulletPenetration(benchmark::State& state) {
  const Shapes& shapes = GetShapes();
  const auto& poses = GetPoses(kOverlapping);
  std::vector<std::pair<btTransform, btTransform>> transforms;
  for (const auto& [a, b] : poses) transforms.push_back({ToBullet(a), ToBullet(b)});
  BulletPair pair;
  int contacts = 0;
  double depth = 0.0;
  for (auto _ : state) {
    depth = 0.0;
    for (const auto& [ta, tb] : transforms) {
      // A fresh collector is needed for each pair: it keeps the smallest distance it has been
      // given, so a reused one could hold on to an earlier pair's result.
      btPointCollector out;
      const bool touching = pair.Test(shapes.BulletFirst(kKind), shapes.BulletSecond(kKind), ta, tb, &out);
      contacts += touching;
      if (touching) depth -= out.m_distance;
      benchmark::DoNotOptimize(out);
    }
  }
  state.counters["contacts"] = contacts / static_cast<double>(state.iterations());
  state.counters["depth_sum"] = depth;
  state.SetItemsProcessed(state.iterations() * kPoses);
}

template <bool kOverlapping>
void BM_EngineBoxBoxIntersect(benchmark::State& state) {
  const Shapes& shapes = GetShapes();
  std::vector<std::pair<zyn::Matrix, zyn::Matrix>> placements;
  for (const auto& [a, b] : GetPoses(kOverlapping)) placements.push_back({PoseMatrix(a), PoseMatrix(b)});
  int hits = 0;
  for (auto _ : state) {
    for (const auto& [ma, mb] : placements) {
      const zyn::PlacedGeom a(shapes.box, ma), b(shapes.box, mb);
      // Hits is only summed to keep the calls from being optimised away; it isn't reported as a
      // counter.
      hits += zyn::MprIntersect(a, b, zyn::kMprBooleanTolerance, zyn::kMprBudget);
    }
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * kPoses);
}

template <bool kOverlapping>
void BM_BulletBoxBoxIntersect(benchmark::State& state) {
  // Bullet's side is the full distance and depth query again, so this line repeats the box-box
  // penetration figures beside the engine's yes-or-no test.
  BM_BulletPenetration<kBoxBox, kOverlapping>(state);
}

// Each engine line is followed by its Bullet partner with the same arguments; keep them paired so
// the output can be read two lines at a time.
BENCHMARK_TEMPLATE(BM_EnginePenetration, kSphereBox, true);
BENCHMARK_TEMPLATE(BM_BulletPenetration, kSphereBox, true);
BENCHMARK_TEMPLATE(BM_EnginePenetration, kSphereBox, false);
BENCHMARK_TEMPLATE(BM_BulletPenetration, kSphereBox, false);
BENCHMARK_TEMPLATE(BM_EnginePenetration, kBoxBox, true);
BENCHMARK_TEMPLATE(BM_BulletPenetration, kBoxBox, true);
BENCHMARK_TEMPLATE(BM_EnginePenetration, kBoxBox, false);
BENCHMARK_TEMPLATE(BM_BulletPenetration, kBoxBox, false);
BENCHMARK_TEMPLATE(BM_EnginePenetration, kHullHull, true);
BENCHMARK_TEMPLATE(BM_BulletPenetration, kHullHull, true);
BENCHMARK_TEMPLATE(BM_EnginePenetration, kHullHull, false);
BENCHMARK_TEMPLATE(BM_BulletPenetration, kHullHull, false);
BENCHMARK_TEMPLATE(BM_EngineBoxBoxIntersect, true);
BENCHMARK_TEMPLATE(BM_BulletBoxBoxIntersect, true);
BENCHMARK_TEMPLATE(BM_EngineBoxBoxIntersect, false);
BENCHMARK_TEMPLATE(BM_BulletBoxBoxIntersect, false);

}  // namespace

BENCHMARK_MAIN();
