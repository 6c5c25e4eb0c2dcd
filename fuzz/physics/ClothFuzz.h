#pragma once
// Support of the cloth fuzz targets: a low arena for the words that hold addresses, an input
// reader that yields zeros past the end, instance parts with a 64-bone skeleton, and a run of
// an accepted cloth through the component's operations.

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/memory/MemorySystem.h"
#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "game/physics/cloth/ClothComponentArray.h"
#include "game/physics/cloth/ClothParts.h"

namespace fuzz {

/// Bump allocation from one game-heap block (low addresses); zeroed.
class LowArena {
 public:
  explicit LowArena(size_t size) : size_(size) {
    base_ = static_cast<uint8_t*>(zyn::GameHeap().Alloc(size, zyn::kMemMisc));
    std::memset(base_, 0, size);
  }
  ~LowArena() { zyn::GameHeap().Free(base_); }
  LowArena(const LowArena&) = delete;
  LowArena& operator=(const LowArena&) = delete;
  /// Hands the arena out again from its start, the bytes the last input took zeroed (one
  /// arena serves every input of a process).
  void Reset() {
    std::memset(base_, 0, used_);
    used_ = 0;
  }
  /// Zeroed bytes on a 16-byte boundary; null when the arena is spent.
  void* Take(size_t bytes) {
    const size_t at = (used_ + 15) & ~size_t{15};
    if (at + bytes > size_) return nullptr;
    used_ = at + bytes;
    return base_ + at;
  }

 private:
  uint8_t* base_;
  size_t size_;
  size_t used_ = 0;
};

/// Reads the input in order; zeros once it runs out.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  void Bytes(void* out, size_t n) {
    auto* o = static_cast<uint8_t*>(out);
    for (size_t i = 0; i < n; ++i) o[i] = at_ < size_ ? data_[at_++] : 0;
  }
  template <class T>
  T Get() {
    T value;
    Bytes(&value, sizeof value);
    return value;
  }
  bool Done() const { return at_ >= size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

inline constexpr uint32_t kFuzzBones = 64;

class FuzzClothParts final : public zyn::ClothParts {
 public:
  FuzzClothParts() {
    for (uint32_t b = 0; b < kFuzzBones; ++b) {
      current[b].BuildTranslation(zyn::Vector3{static_cast<float>(b), 0.0f, -static_cast<float>(b), 1.0f});
      previous[b] = current[b];
    }
  }
  const zyn::ClothModelDef* ModelCloth(zyn::Instance&) override { return model; }
  zyn::Matrix* SkeletonMatrices(zyn::Instance&, bool prev, uint32_t* count) override {
    *count = kFuzzBones;
    return prev ? previous : current;
  }
  bool BindPosition(zyn::Instance&, uint32_t bone, zyn::Vector3* position, uint32_t* driver) override {
    *position = zyn::Vector3{static_cast<float>(bone), 1.0f, 0.0f, 1.0f};
    *driver = bone % 3;
    return true;
  }
  uint32_t BaseBoneCount(zyn::Instance&) override { return baseBones; }
  bool TransformReady(zyn::Instance&) override { return true; }
  void SwapMatrixBuffers(zyn::Instance&) override {
    for (uint32_t b = 0; b < kFuzzBones; ++b) std::swap(current[b], previous[b]);
  }
  uint32_t InstanceFlags(zyn::Instance&) override { return 0; }
  bool DrawableVisible(zyn::Instance&) override { return true; }
  void MarkDrawableDirty(zyn::Instance&) override {}
  bool MarkerMatrix(zyn::Instance&, zyn::ClothMarkerRef marker, bool prev, zyn::Matrix* out) override {
    if (marker.index < 0 || static_cast<uint32_t>(marker.index) >= kFuzzBones) return false;
    *out = prev ? previous[marker.index] : current[marker.index];
    return true;
  }
  zyn::Vector3 WindAt(const zyn::Vector3&) override { return wind; }
  void SetSoundWind(zyn::Instance&, float) override {}
  void StartEffect(zyn::Instance&, int32_t, uint32_t bone) override {
    if (bone >= kFuzzBones) __builtin_trap();
  }
  void StopEffects(zyn::Instance&, uint32_t bone) override {
    if (bone >= kFuzzBones) __builtin_trap();
  }
  void SetBurnValues(zyn::Instance&, const zyn::Vector3* values, uint32_t first, uint32_t count) override {
    if (first + count > kFuzzBones) __builtin_trap();
    for (uint32_t i = 0; i < count; ++i) sink += values[i].w;
  }

  const zyn::ClothModelDef* model = nullptr;
  zyn::Matrix current[kFuzzBones];
  zyn::Matrix previous[kFuzzBones];
  uint32_t baseBones = 16;
  zyn::Vector3 wind{0.0f, 0.5f, 0.0f, 0.0f};
  float sink = 0.0f;
};

/// An accepted cloth through the component's operations with the input's values.
inline void RunCloth(const zyn::ClothModelDef* model, const zyn::ClothData* data, Input& in) {
  static FuzzClothParts parts;
  static bool once = [] {
    zyn::ConstructClothComponentArray();
    zyn::ClothPartsSlot().Install(parts);
    return true;
  }();
  (void)once;
  parts.model = model;
  zyn::GlobalRandom() = zyn::Random{};
  zyn::Instance owner;
  owner.handle = {3, 77};
  zyn::ClothComponent* cloth = zyn::CreateClothComponent(owner, data);
  if (cloth == nullptr) __builtin_trap();  // the checks passed: it must run
  for (int frame = 0; frame < 12 && !in.Done(); ++frame) {
    const uint8_t op = in.Get<uint8_t>();
    float value = in.Get<float>();
    if (!(value == value) || value > 1e6f || value < -1e6f) value = 1.0f;
    switch (op % 8) {
      case 0: cloth->SetConfiguration(static_cast<int32_t>(value) % 4 - 2); break;
      case 1: {
        const zyn::Vector3 point{value, 0.0f, -value, 1.0f};
        cloth->StartBurning(op & 8 ? &point : nullptr);
        break;
      }
      case 2: cloth->StepImmediately((op & 16) != 0); break;
      case 3: cloth->Teleport(zyn::Vector3{value, 0.0f, 0.0f, 0.0f}); break;
      case 4: owner.previousPosition = owner.position; owner.position.x += value; break;
      default: break;
    }
    zyn::RunClothFramePass(&owner.position, op & 32 ? 1u : 0u, op & 64 ? 1.5f : 1.0f);
    zyn::RunClothLatePass();
    for (uint32_t p = 0; p < cloth->PieceCount(); ++p) {
      if (cloth->FindNearestParticle(p, owner.position) >= static_cast<int32_t>(cloth->Piece(p).piece.particleCount)) {
        __builtin_trap();
      }
    }
  }
  zyn::RemoveClothComponent(owner);
  if (zyn::ClothComponentArray().Count() != 0 || !zyn::ClothSchedule().empty()) __builtin_trap();
}

}  // namespace fuzz
