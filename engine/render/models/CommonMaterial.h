#pragma once
// What both back ends share about materials: the words of the loaded material data the
// common code reads, whether a group may join opaque batches, and the texture set a model
// or terrain group draws a material with.
//
//   if (material->IsOpaqueForGroup(record.textures)) ... batch it with its neighbours

#include <cstdint>

#include "engine/render/resources/RenderResources.h"

namespace zyn {

class RenderTexture;

/// True for a blend state word that draws opaque: bit 0 clear, bits 24 to 26 set and bits
/// 1 to 3 not 5.
bool IsOpaqueBlendState(uint32_t word);

/// The textures and values a group draws its material with.
struct GroupTextureSet {
  static constexpr uint32_t kTextureCount = 5;
  static constexpr uint32_t kSpareWordCount = 10;
  static constexpr uint32_t kOverrideWordCount = 4;
  /// Group flags bit: keep the group out of opaque batches.
  static constexpr uint32_t kNotBatchable = 1u << 6;

  RenderTexture* textures[kTextureCount];
  float value;         ///< the group float models set (1.0)
  uint32_t flags;
  uint32_t usableMask;  ///< bit i: texture i is ready for the back end
  float lowValue;      ///< 0.0
  float highValue;     ///< 1.0
  uint32_t spare[kSpareWordCount];
  /// Four words that stand in for words 11 to 14 of the material data, or null.
  uint32_t* materialOverride;
  uint32_t tail[3];

  /// Back to the defaults, then the five textures.
  void Init(RenderTexture* const* defaults);
  /// Stores a texture; it is usable when it is neither null nor the null sentinel and the
  /// back end's readiness test (TextureReadiness.h) accepts it.
  void SetTexture(uint32_t slot, RenderTexture* texture);
};

/// The stand-in for a texture that failed to load: the address 4 below null.
inline RenderTexture* NullTextureSentinel() { return reinterpret_cast<RenderTexture*>(~uintptr_t{3}); }

class CommonMaterial : public Material {
 public:
  /// Words of the loaded data: the id, the blend state, the eighth word and the first of
  /// the four a group's override stands in for; the flag byte's offset.
  static constexpr uint32_t kIdWord = 1;
  static constexpr uint32_t kBlendStateWord = 3;
  static constexpr uint32_t kFlagByteOffset = 24;
  static constexpr uint32_t kWord7 = 7;
  static constexpr uint32_t kFirstOverrideWord = 11;
  /// The eighth word's bit that hides both state bits of a hidden group.
  static constexpr uint32_t kHidesBothStateBits = 0x10000000;

  /// The material's id (the data's second word).
  uint32_t GetDataWord1() const { return Word(kIdWord); }
  uint32_t GetDataWord7() const { return Word(kWord7); }
  uint32_t GetBlendState() const { return Word(kBlendStateWord); }
  uint8_t GetFlagByte() const { return data_ != nullptr ? static_cast<const uint8_t*>(data_)[kFlagByteOffset] : 0; }
  /// False when the material, the group or its override keep it out of opaque batches.
  bool IsOpaqueForGroup(const GroupTextureSet& set) const;

  // The back end's answers (Direct3D 11 and 9 keep them differently).
  /// The material flags; bit 3 keeps it out of opaque batches.
  virtual uint32_t GetFlagsA() const = 0;
  /// The passes the material draws in.
  virtual uint32_t GetPassWord() const = 0;
  /// The 16-bit pass flags of variant `which`.
  virtual uint16_t GetPassMask(uint32_t which) const = 0;
  virtual bool IsTessellated() const = 0;

 protected:
  ~CommonMaterial() override = default;
  /// The loaded data the words are read from (at least fifteen words).
  void SetData(const void* data) { data_ = data; }

 private:
  uint32_t Word(uint32_t index) const { return data_ != nullptr ? static_cast<const uint32_t*>(data_)[index] : 0; }

  const void* data_ = nullptr;
};

}  // namespace zyn
