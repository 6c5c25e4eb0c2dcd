#pragma once
// Fixtures of the culling tests: a bump arena that rounds as the scene's own arena does,
// scalar references of the four-lane kernels written in the same order, and random shapes.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/scene/culling/BasicCullingVolume.h"
#include "engine/scene/culling/CullingArray.h"

namespace culling_test {

/// Rounds counts up to 4 and bytes up to 16 from one block; frees nothing.
class ArenaAllocator final : public zyn::CullingAllocator {
 public:
  void Alloc(zyn::CullingArray* array, uint32_t elementSize, uint32_t count, uint32_t tag) override {
    const uint32_t rounded = (count + 3u) & ~3u;
    const size_t bytes = (static_cast<size_t>(rounded) * elementSize + 15u) & ~size_t{15};
    array->data = storage_ + cursor_;
    array->capacity = rounded;
    cursor_ += bytes;
    tags.push_back(tag);
  }
  void Free(const zyn::CullingBlock& block, uint32_t, uint32_t tag) override {
    freed.push_back(block.data);
    freedTags.push_back(tag);
  }
  std::vector<uint32_t> tags;
  std::vector<const void*> freed;
  std::vector<uint32_t> freedTags;

 private:
  static constexpr size_t kBytes = 1 << 16;
  alignas(16) unsigned char storage_[kBytes] = {};
  size_t cursor_ = 0;
};

inline zyn::Vector4 V(float x, float y, float z, float w = 0.0f) { return {x, y, z, w}; }

inline zyn::BasicCullingVolume Sphere(const zyn::Vector4& c, float r) {
  zyn::BasicCullingVolume v{};
  v.sphere = V(c.x, c.y, c.z, r);
  v.kind = zyn::kVolumeSphere;
  return v;
}

inline zyn::BasicCullingVolume Capsule(const zyn::Vector4& p, const zyn::Vector4& u, float radius, float length) {
  zyn::BasicCullingVolume v{};
  v.capsule.p = p;
  v.capsule.u = u;
  v.capsule.radius = radius;
  v.capsule.length = length;
  v.kind = zyn::kVolumeCapsule;
  return v;
}

/// x*x' + (y*y' + z*z') in plain floats.
inline float Dot(const zyn::Vector4& a, const zyn::Vector4& b) { return a.x * b.x + (a.y * b.y + a.z * b.z); }

inline uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

/// Uniform floats and unit vectors from a fixed seed.
class Shapes {
 public:
  explicit Shapes(uint32_t seed) : random_(seed) {}
  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }
  zyn::Vector4 Point(float extent) { return V(Uniform(-extent, extent), Uniform(-extent, extent), Uniform(-extent, extent)); }
  zyn::Vector4 Unit() {
    for (;;) {
      const zyn::Vector4 v = Point(1.0f);
      const float lengthSq = v.x * v.x + v.y * v.y + v.z * v.z;
      if (lengthSq > 0.01f && lengthSq <= 1.0f) {
        const float s = 1.0f / std::sqrt(lengthSq);
        return V(v.x * s, v.y * s, v.z * s);
      }
    }
  }
  /// Three orthogonal half axes of random directions and lengths in [lo, hi): the axes of a randomly
  /// turned box.
  void HalfAxes(float lo, float hi, zyn::Vector4 axes[3]) {
    const zyn::Vector4 a = Unit();
    zyn::Vector4 b = Unit();
    const float along = Dot(a, b);
    b = V(b.x - along * a.x, b.y - along * a.y, b.z - along * a.z);
    const float s = 1.0f / std::sqrt(Dot(b, b));
    b = V(b.x * s, b.y * s, b.z * s);
    const zyn::Vector4 n = V(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    const float h[3] = {Uniform(lo, hi), Uniform(lo, hi), Uniform(lo, hi)};
    axes[0] = V(a.x * h[0], a.y * h[0], a.z * h[0]);
    axes[1] = V(b.x * h[1], b.y * h[1], b.z * h[1]);
    axes[2] = V(n.x * h[2], n.y * h[2], n.z * h[2]);
  }

 private:
  std::mt19937 random_;
};

}  // namespace culling_test
