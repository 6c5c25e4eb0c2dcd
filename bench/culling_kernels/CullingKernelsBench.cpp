// Each pass tests the same volumes in the same run. The kernels: the volumes' plane-set
// tests against the frustum, the shadow-volume test against the flattened polytope, the
// terrain node's axis-block test. The brute force judges a sphere by its centre and radius
// against every plane, a box by its eight corners, a cone or capsule by the spheres at its
// two ends (which hold it), a prepared cone or capsule by the corners of its world box, and
// a terrain node by its corners against the block's world box and every axis's bounds.
//
// Counters: tested, kept, and on the kernels' side the volumes only the brute force keeps
// ("brute_only", which must be 0 for spheres and boxes, the exact kinds; a cone or capsule
// may be cut by the kernels' clipping where no single plane rejects its end spheres) and
// those only the kernels keep ("kernel_only", the prepared kinds they let through untested).

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/scene/culling/BasicCullingVolume.h"
#include "engine/scene/culling/Frustum.h"
#include "engine/scene/culling/Polytope.h"
#include "engine/scene/culling/SeparatingAxisSet.h"
#include "engine/scene/culling/TerrainNode.h"
#include "engine/scene/culling/VolumePairTests.h"

namespace {

using zyn::BasicCullingVolume;
using zyn::Vector4;

constexpr int kVolumes = 100000;
constexpr int kNodes = 100000;
constexpr uint32_t kSeed = 170;

Vector4 V(float x, float y, float z, float w = 0.0f) { return {x, y, z, w}; }

/// The plain-float three-component dot product, summed as the kernels sum it.
float Dot(const Vector4& a, const Vector4& b) { return a.x * b.x + (a.y * b.y + a.z * b.z); }

struct Corners {
  Vector4 p[8];
};

Corners BoxCorners(const Vector4& c, const Vector4* axes) {
  Corners out;
  for (int i = 0; i < 8; ++i) {
    Vector4 p = c;
    for (int k = 0; k < 3; ++k) {
      const float s = (i >> k) & 1 ? 1.0f : -1.0f;
      p = V(p.x + s * axes[k].x, p.y + s * axes[k].y, p.z + s * axes[k].z);
    }
    out.p[i] = p;
  }
  return out;
}

Corners WorldBoxCorners(const Vector4& lo, const Vector4& hi) {
  Corners out;
  for (int i = 0; i < 8; ++i) out.p[i] = V(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
  return out;
}

/// The planes a brute force reads: normal and distance for the frustum, normal and both
/// bounds for the polytope.
struct BrutePlane {
  float nx, ny, nz, lo, hi;
};

/// False when one plane has every point beyond it (above hi or below lo).
template <int kPoints>
bool KeptByPlanes(const std::vector<BrutePlane>& planes, const Vector4 (&points)[kPoints], const float (&radius)[kPoints]) {
  for (const BrutePlane& plane : planes) {
    bool above = true, below = true;
    for (int i = 0; i < kPoints && (above || below); ++i) {
      const float d = plane.nx * points[i].x + (plane.ny * points[i].y + plane.nz * points[i].z);
      above = above && d - radius[i] > plane.hi;
      below = below && d + radius[i] < plane.lo;
    }
    if (above || below) return false;
  }
  return true;
}

bool BruteKeeps(const std::vector<BrutePlane>& planes, const BasicCullingVolume& v) {
  switch (v.kind) {
    case zyn::kVolumeSphere: {
      const Vector4 points[1] = {v.sphere};
      const float radius[1] = {v.sphere.w};
      return KeptByPlanes(planes, points, radius);
    }
    case zyn::kVolumeOrientedBox: {
      const Corners corners = BoxCorners(v.box.centre, v.box.axes);
      static constexpr float kNoRadius[8] = {};
      return KeptByPlanes(planes, corners.p, kNoRadius);
    }
    case zyn::kVolumeCone:
    case zyn::kVolumeCapsule: {
      const bool cone = v.kind == zyn::kVolumeCone;
      const Vector4& p = v.rows[0];
      const Vector4& u = v.rows[1];
      const float length = cone ? v.cone.length : v.capsule.length;
      const Vector4 points[2] = {p, V(p.x + length * u.x, p.y + length * u.y, p.z + length * u.z)};
      const float radius[2] = {cone ? v.cone.r0 : v.capsule.radius, cone ? v.cone.r1 : v.capsule.radius};
      return KeptByPlanes(planes, points, radius);
    }
    default: {  // the prepared kinds keep their world box in their first two rows
      const Corners corners = WorldBoxCorners(v.rows[0], v.rows[1]);
      static constexpr float kNoRadius[8] = {};
      return KeptByPlanes(planes, corners.p, kNoRadius);
    }
  }
}

struct CullingScene {
  zyn::Frustum view{};
  zyn::Polytope casters{};
  std::vector<Vector4> shadowBlock;
  zyn::SeparatingAxisBlock axes{};
  std::vector<BasicCullingVolume> volumes;
  std::vector<zyn::TerrainNode> nodes;
  std::vector<BrutePlane> frustumPlanes;
  std::vector<BrutePlane> shadowPlanes;
  std::vector<BrutePlane> axisPlanes;

  CullingScene() {
    zyn::DefaultCullingAllocator* storage = &zyn::DefaultCullingAllocator::Shared();
    view.Init();
    view.allocator = storage;
    zyn::FrustumCamera camera{1.0f, 400.0f, 1.1f, 16.0f / 9.0f, 0.0f, 0.0f, {}};
    camera.camera.SetRows({1, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0}, {0, 0, 10, 1});  // looking along +y
    view.SetFromCamera(camera);
    casters.Init();
    casters.allocator = storage;
    casters.BuildShadowCaster(view, V(350, 150, 120), true);
    shadowBlock.resize(casters.FlattenedBytes() / sizeof(Vector4));
    casters.Flatten(reinterpret_cast<zyn::PolytopeBlock*>(shadowBlock.data()));
    zyn::SeparatingAxisSet set{};
    set.Init();
    set.allocator = storage;
    set.SetFromFrustumTranslated(view, V(0, 0, 0));
    set.Flatten(&axes);

    for (uint32_t i = 0; i < view.planes.count; ++i) {
      const zyn::Plane& p = view.Planes()[i];
      frustumPlanes.push_back({p.nx, p.ny, p.nz, -3.4e38f, p.w});
    }
    for (uint32_t i = 0; i < casters.planes.count; ++i) {
      const Vector4& n = casters.Planes()[i];
      shadowPlanes.push_back({n.x, n.y, n.z, casters.Bounds()[i].min, casters.Bounds()[i].max});
    }
    for (uint32_t i = 0; i < 2 * axes.pairCount; ++i) {
      const Vector4& n = axes.axes[i];
      const float* bounds = &axes.pairs[i / 2].x + 2 * (i % 2);
      axisPlanes.push_back({n.x, n.y, n.z, bounds[0], bounds[1]});
    }

    std::mt19937 random(kSeed);
    const auto uniform = [&random](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    const auto point = [&] { return V(uniform(-450, 450), uniform(-100, 520), uniform(-80, 140)); };
    const auto unit = [&] {
      for (;;) {
        const Vector4 v = V(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1));
        const float lengthSq = v.x * v.x + v.y * v.y + v.z * v.z;
        if (lengthSq > 0.01f && lengthSq <= 1.0f) {
          const float s = 1.0f / std::sqrt(lengthSq);
          return V(v.x * s, v.y * s, v.z * s);
        }
      }
    };
    const auto box = [&](const Vector4& centre, float size) {
      const Vector4 a = unit();
      Vector4 b = unit();
      const float along = Dot(a, b);
      b = V(b.x - along * a.x, b.y - along * a.y, b.z - along * a.z);
      const float s = 1.0f / std::sqrt(Dot(b, b));
      b = V(b.x * s, b.y * s, b.z * s);
      const Vector4 c = V(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
      const float h[3] = {uniform(0.3f, size), uniform(0.3f, size), uniform(0.3f, size)};
      return zyn::OrientedBox{{V(a.x * h[0], a.y * h[0], a.z * h[0]), V(b.x * h[1], b.y * h[1], b.z * h[1]),
                               V(c.x * h[2], c.y * h[2], c.z * h[2])},
                              centre};
    };
    volumes.resize(kVolumes);
    for (int i = 0; i < kVolumes; ++i) {
      BasicCullingVolume& v = volumes[i];
      v = BasicCullingVolume{};
      const Vector4 at = point();
      switch (i % 6) {
        case 0:
          v.sphere = V(at.x, at.y, at.z, uniform(0.5f, 12));
          v.kind = zyn::kVolumeSphere;
          break;
        case 1:
          v.box = box(at, 10);
          v.kind = zyn::kVolumeOrientedBox;
          break;
        case 2:
        case 3: {
          const Vector4 u = unit();
          const float length = uniform(2, 40);
          v.SetCone(at, V(at.x + length * u.x, at.y + length * u.y, at.z + length * u.z), uniform(0.1f, 2),
                    uniform(3, 15));
          if (i % 6 == 3) v.ConvertInPlace();
          break;
        }
        default:
          v.capsule = {at, unit(), uniform(0.3f, 6), uniform(1, 30)};
          v.kind = zyn::kVolumeCapsule;
          if (i % 6 == 5) v.ConvertInPlace();
          break;
      }
    }
    nodes.resize(kNodes);
    for (int i = 0; i < kNodes; ++i) {
      nodes[i].box = box(point(), 12);
      nodes[i].SetPacking(1, 0, true);
    }
  }

  const zyn::PolytopeBlock& ShadowBlock() const { return *reinterpret_cast<const zyn::PolytopeBlock*>(shadowBlock.data()); }
};

const CullingScene& Scene() {
  static const CullingScene scene;
  return scene;
}

/// The brute force's terrain node: its corners against the block's world box, then against
/// every axis's bounds (touching counts as apart, as in the kernel).
bool BruteKeepsNode(const CullingScene& scene, const zyn::TerrainNode& node) {
  const Corners corners = BoxCorners(node.box.centre, node.box.axes);
  const zyn::SeparatingAxisBlock& block = scene.axes;
  const float* c = &block.centre.x;
  const float* h = &block.halfExtents.x;
  for (int k = 0; k < 3; ++k) {
    bool above = true, below = true;
    for (const Vector4& p : corners.p) {
      above = above && (&p.x)[k] > c[k] + h[k];
      below = below && (&p.x)[k] < c[k] - h[k];
    }
    if (above || below) return false;
  }
  for (const BrutePlane& plane : scene.axisPlanes) {
    bool above = true, below = true;
    for (int i = 0; i < 8 && (above || below); ++i) {
      const Vector4& p = corners.p[i];
      const float d = plane.nx * p.x + (plane.ny * p.y + plane.nz * p.z);
      above = above && d >= plane.hi;
      below = below && d <= plane.lo;
    }
    if (above || below) return false;
  }
  return true;
}

/// The volumes of one pass: all of them, or those of one kind (the argument).
enum VolumeGroup { kAllVolumes, kSpheres, kBoxes, kCones, kCapsules, kPrepared, kGroups };
const char* const kGroupNames[kGroups] = {"all", "spheres", "boxes", "cones", "capsules", "prepared"};

/// The group's volumes, each group in an array of its own so every pass walks plain memory.
const std::vector<BasicCullingVolume>& Members(int group) {
  static const std::vector<std::vector<BasicCullingVolume>> members = [] {
    std::vector<std::vector<BasicCullingVolume>> out(kGroups);
    for (const BasicCullingVolume& v : Scene().volumes) {
      out[kAllVolumes].push_back(v);
      const uint32_t kind = v.kind;
      const int group = kind == zyn::kVolumeSphere ? kSpheres
                        : kind == zyn::kVolumeOrientedBox ? kBoxes
                        : kind == zyn::kVolumeCone ? kCones
                        : kind == zyn::kVolumeCapsule ? kCapsules
                                                      : kPrepared;
      out[group].push_back(v);
    }
    return out;
  }();
  return members[group];
}

template <typename Item, typename Test>
void Run(benchmark::State& state, const std::vector<Item>& items, Test test) {
  int64_t kept = 0;
  for (auto _ : state) {
    kept = 0;
    for (const Item& item : items) kept += test(item) ? 1 : 0;
    benchmark::DoNotOptimize(kept);
  }
  state.counters["tested"] = static_cast<double>(items.size());
  state.counters["kept"] = static_cast<double>(kept);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(items.size()));
}

template <typename Item, typename Kernel, typename Brute>
void Compare(benchmark::State& state, const std::vector<Item>& items, Kernel kernel, Brute brute) {
  int64_t bruteOnly = 0, kernelOnly = 0;
  for (const Item& item : items) {
    const bool k = kernel(item), b = brute(item);
    bruteOnly += b && !k;
    kernelOnly += k && !b;
  }
  state.counters["brute_only"] = static_cast<double>(bruteOnly);
  state.counters["kernel_only"] = static_cast<double>(kernelOnly);
}

bool FrustumKernel(const BasicCullingVolume& v) { return v.IntersectsFrustum(Scene().view); }
bool FrustumBrute(const BasicCullingVolume& v) { return BruteKeeps(Scene().frustumPlanes, v); }
bool ShadowKernel(const BasicCullingVolume& v) { return zyn::ShadowVolumeTest(v, Scene().ShadowBlock()); }
bool ShadowBrute(const BasicCullingVolume& v) { return BruteKeeps(Scene().shadowPlanes, v); }
bool TerrainKernel(const zyn::TerrainNode& node) { return zyn::TerrainNode::TestAxisBlock(Scene().axes, node) != 0; }
bool TerrainBrute(const zyn::TerrainNode& node) { return BruteKeepsNode(Scene(), node); }

void BM_FrustumKernels(benchmark::State& state) {
  const std::vector<BasicCullingVolume>& members = Members(static_cast<int>(state.range(0)));
  state.SetLabel(kGroupNames[state.range(0)]);
  Run(state, members, FrustumKernel);
  Compare(state, members, FrustumKernel, FrustumBrute);
}
void BM_FrustumBruteForce(benchmark::State& state) {
  state.SetLabel(kGroupNames[state.range(0)]);
  Run(state, Members(static_cast<int>(state.range(0))), FrustumBrute);
}
void BM_ShadowKernels(benchmark::State& state) {
  const std::vector<BasicCullingVolume>& members = Members(static_cast<int>(state.range(0)));
  state.SetLabel(kGroupNames[state.range(0)]);
  Run(state, members, ShadowKernel);
  Compare(state, members, ShadowKernel, ShadowBrute);
}
void BM_ShadowBruteForce(benchmark::State& state) {
  state.SetLabel(kGroupNames[state.range(0)]);
  Run(state, Members(static_cast<int>(state.range(0))), ShadowBrute);
}
void BM_TerrainKernels(benchmark::State& state) {
  Run(state, Scene().nodes, TerrainKernel);
  Compare(state, Scene().nodes, TerrainKernel, TerrainBrute);
}
void BM_TerrainBruteForce(benchmark::State& state) { Run(state, Scene().nodes, TerrainBrute); }

BENCHMARK(BM_FrustumKernels)->DenseRange(kAllVolumes, kGroups - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrustumBruteForce)->DenseRange(kAllVolumes, kGroups - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShadowKernels)->DenseRange(kAllVolumes, kGroups - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShadowBruteForce)->DenseRange(kAllVolumes, kGroups - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TerrainKernels)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TerrainBruteForce)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
