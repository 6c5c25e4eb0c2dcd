// The same world for both: a bumpy 255 x 255 grid (130,050 triangles, z up) and 64 boxes
// standing on it, each box its own static item / mesh shape. The same 100,000 segments
// (fixed seed: starts above the ground, random directions and lengths) are cast through
// both; only front faces count in either. Both print their hits and the sum of their hit
// distances.

#include <benchmark/benchmark.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/collision/CollisionModel.h"
#include "engine/collision/CollisionWorld.h"
#include "tools/packer/units/StaticMeshWriter.h"

namespace {

// 255 cells need 256 vertices a side, 65,536 in all, so the highest vertex index is 65,535.
constexpr int kGridCells = 255;
constexpr float kCellSize = 1.0f;
constexpr int kBoxes = 64;
constexpr int kRays = 100000;
/// Bits 0 and 1: the static collision only.
constexpr uint32_t kStaticCast = 0x3;

// The two waves add up to at most 1.8 either way. Grid, boxes and ray starts all use this
// function, so they agree on where the ground is.
float Height(float x, float y) { return 1.5f * std::sin(x * 0.21f) * std::cos(y * 0.17f) + 0.3f * std::sin(x * 1.3f + y); }

packer::StaticMeshSource Grid() {
  packer::StaticMeshSource mesh;
  for (int j = 0; j <= kGridCells; ++j) {
    for (int i = 0; i <= kGridCells; ++i) {
      const float x = static_cast<float>(i) * kCellSize, y = static_cast<float>(j) * kCellSize;
      mesh.vertices.push_back({x, y, Height(x, y)});
    }
  }
  // Vertices were pushed row by row, 256 to a row: at(3, 2) is 2 * 256 + 3 = 515.
  const auto at = [](int i, int j) { return static_cast<uint32_t>(j * (kGridCells + 1) + i); };
  for (int j = 0; j < kGridCells; ++j) {
    for (int i = 0; i < kGridCells; ++i) {
      // Both triangles of a cell run counter-clockwise seen from above, so their front faces look
      // up. Reversing the order would hide the ground from rays coming down, as back faces do not
      // count.
      mesh.triangles.push_back({{at(i, j), at(i + 1, j), at(i + 1, j + 1)}});
      mesh.triangles.push_back({{at(i, j), at(i + 1, j + 1), at(i, j + 1)}});
    }
  }
  return mesh;
}

/// A closed box whose faces look outwards.
packer::StaticMeshSource Box(float x, float y, float z, float h) {
  packer::StaticMeshSource mesh;
  for (int k = 0; k < 8; ++k) {
    // The bits of k choose the corner: bit 0 the x side, bit 1 the y side, bit 2 the top. Corner 5
    // is (x + h, y - h, z + 2h). So z is the base, and h is half the edge length.
    mesh.vertices.push_back({x + ((k & 1) ? h : -h), y + ((k & 2) ? h : -h), z + ((k & 4) ? 2 * h : 0)});
  }
  // Each face lists its corners counter-clockwise seen from outside, and the loop splits it along
  // the diagonal from its first to its third corner. The bottom, 0 2 3 1, becomes 0 2 3 and 0 3 1,
  // both looking down.
  const uint32_t faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& f : faces) {
    mesh.triangles.push_back({{f[0], f[1], f[2]}});
    mesh.triangles.push_back({{f[0], f[2], f[3]}});
  }
  return mesh;
}

/// The meshes, each placed where the loader would leave it.
struct Scene {
  std::vector<packer::StaticMeshSource> meshes;
  // Owns the bytes the items' models point into. Each block is its own allocation, so growing the
  // vector moves none of them.
  std::vector<std::unique_ptr<uint8_t[]>> blocks;
  std::vector<zyn::StaticCollisionItem> items;
  std::vector<btVector3> starts, ends;
  // Segment lengths by ray index, which turn a hit fraction into a distance.
  std::vector<double> lengths;

  Scene() {
    meshes.push_back(Grid());
    // One generator feeds boxes and rays in turn, so an added or moved draw changes everything
    // drawn after it.
    std::mt19937 rng(21);
    // Centres stay 5 units from the border and half sizes below about 3, so every box stands
    // wholly over the grid.
    std::uniform_real_distribution<float> place(5.0f, kGridCells - 5.0f), size(0.5f, 3.0f);
    for (int b = 0; b < kBoxes; ++b) {
      const float x = place(rng), y = place(rng);
      // The base is sunk 0.5 below the ground at the box's centre; the smallest box, with h = 0.5,
      // rises just 0.5 above that point.
      meshes.push_back(Box(x, y, Height(x, y) - 0.5f, size(rng)));
    }
    // Sized once, before the worlds are handed references to the items, so the items never move
    // afterwards.
    items.resize(meshes.size());
    for (size_t m = 0; m < meshes.size(); ++m) {
      const packer::ByteLayout layout = packer::WriteStaticMesh(meshes[m]);
      blocks.push_back(std::make_unique<uint8_t[]>(layout.bytes.size()));
      uint8_t* bytes = blocks.back().get();
      std::memcpy(bytes, layout.bytes.data(), layout.bytes.size());
      // Done on the copy, at the address where it stays: the pointers depend on where the block
      // lies. The model is then read in place.
      layout.FixUpPointers(bytes);
      zyn::StaticCollisionItem& item = items[m];
      item = {};
      item.placement.SetIdentity();
      item.model = reinterpret_cast<const zyn::CollisionModel*>(bytes);
      // Starts inside out, so the first vertex replaces both corners. With an identity placement,
      // the bounds of the mesh's vertices are also its bounds in the world.
      zyn::Vector3 low{1e30f, 1e30f, 1e30f, 0}, high{-1e30f, -1e30f, -1e30f, 0};
      for (const auto& v : meshes[m].vertices) {
        low = {std::fmin(low.x, v[0]), std::fmin(low.y, v[1]), std::fmin(low.z, v[2]), 0};
        high = {std::fmax(high.x, v[0]), std::fmax(high.y, v[1]), std::fmax(high.z, v[2]), 0};
      }
      item.boundsMinimum = low;
      item.boundsMaximum = high;
    }
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f), length(1.0f, 60.0f), high(2.0f, 12.0f);
    for (int r = 0; r < kRays; ++r) {
      const float x = place(rng), y = place(rng);
      const btVector3 start(x, y, Height(x, y) + high(rng));
      // The shift puts z between -1.6 and 0.4 before normalising, so about four rays in five head
      // downwards.
      btVector3 direction(unit(rng), unit(rng), unit(rng) - 0.6f);
      direction.normalize();
      starts.push_back(start);
      ends.push_back(start + direction * length(rng));
      // Measured between the stored end points, the same ones both libraries are given.
      lengths.push_back((ends.back() - start).length());
    }
  }
};

Scene& TheScene() {
  // Built on first use and shared by both benchmarks, each of which asks for it before its timed
  // loop.
  static Scene scene;
  return scene;
}

zyn::Vector3 ToEngine(const btVector3& v) { return {v.x(), v.y(), v.z(), 0.0f}; }

/// The summed hit distances to a thousandth: the two libraries' single-precision fractions
/// agree to about that over the whole set, so equal sums show the same hits at the same places.
double RoundedSum(double distances) {
  constexpr double kPlaces = 1000.0;
  return std::round(distances * kPlaces) / kPlaces;
}

void BM_EngineRayCast(benchmark::State& state) {
  Scene& scene = TheScene();
  zyn::CollisionWorld world({16, 4, 256});
  for (zyn::StaticCollisionItem& item : scene.items) world.AddStaticItem(item);
  // Run after all items are added and before timing starts, so the loop measures casts alone.
  world.GetBroadPhase().Update();
  int64_t hits = 0;
  double distances = 0.0;
  for (auto _ : state) {
    // Cleared on each pass, so the counters describe one pass however many iterations the library
    // chooses.
    hits = 0;
    distances = 0.0;
    zyn::RayHit hit;
    for (int r = 0; r < kRays; ++r) {
      if (!world.RayCast(kStaticCast, ToEngine(scene.starts[r]), ToEngine(scene.ends[r]), &hit, nullptr, nullptr)) continue;
      ++hits;
      // A hit at fraction 0.25 of a segment 40 long adds 10.
      distances += hit.fraction * scene.lengths[r];
    }
    benchmark::DoNotOptimize(hits);
  }
  // The items outlive this world, and the library may call this function several times, adding the
  // same items again, so they are taken out before the world goes.
  for (zyn::StaticCollisionItem& item : scene.items) world.RemoveStaticItem(item);
  state.counters["hits"] = static_cast<double>(hits);
  state.counters["distance_sum"] = RoundedSum(distances);
}

void BM_BulletRayTest(benchmark::State& state) {
  Scene& scene = TheScene();
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadPhase;
  btCollisionWorld world(&dispatcher, &broadPhase, &configuration);
  std::vector<std::unique_ptr<btTriangleMesh>> meshes;
  std::vector<std::unique_ptr<btBvhTriangleMeshShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  for (const packer::StaticMeshSource& source : scene.meshes) {
    auto mesh = std::make_unique<btTriangleMesh>();
    for (const packer::StaticMeshTriangle& t : source.triangles) {
      const auto corner = [&source](uint32_t v) {
        return btVector3(source.vertices[v][0], source.vertices[v][1], source.vertices[v][2]);
      };
      mesh->addTriangle(corner(t.vertices[0]), corner(t.vertices[1]), corner(t.vertices[2]));
    }
    // The shape keeps a plain pointer to the mesh. Moving the unique_ptr into the vector below
    // transfers ownership and leaves the mesh where it is.
    shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true));
    objects.push_back(std::make_unique<btCollisionObject>());
    // No transform is set: a new collision object sits at the identity, which matches the engine
    // items' placement.
    objects.back()->setCollisionShape(shapes.back().get());
    world.addCollisionObject(objects.back().get());
    meshes.push_back(std::move(mesh));
  }
  world.updateAabbs();
  int64_t hits = 0;
  double distances = 0.0;
  for (auto _ : state) {
    hits = 0;
    distances = 0.0;
    for (int r = 0; r < kRays; ++r) {
      // A fresh callback for each ray, since it remembers the closest hit found so far and would
      // otherwise cut the next ray short.
      btCollisionWorld::ClosestRayResultCallback callback(scene.starts[r], scene.ends[r]);
      // Bullet reports both sides of a triangle by default; this flag leaves the front faces only,
      // so the hits can be compared.
      callback.m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
      world.rayTest(scene.starts[r], scene.ends[r], callback);
      if (!callback.hasHit()) continue;
      ++hits;
      distances += callback.m_closestHitFraction * scene.lengths[r];
    }
    benchmark::DoNotOptimize(hits);
  }
  // The objects are declared after the world and so destroyed before it; without this the world's
  // destructor would reach for objects already gone.
  for (auto& object : objects) world.removeCollisionObject(object.get());
  state.counters["hits"] = static_cast<double>(hits);
  state.counters["distance_sum"] = RoundedSum(distances);
}

// The time is for a whole pass of 100,000 rays, so 1 ms means 10 ns a ray.
BENCHMARK(BM_EngineRayCast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulletRayTest)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
