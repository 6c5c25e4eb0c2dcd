#pragma once
// The shader resources and samplers of one shader stage: what each of the 16 slots holds and
// the range of slots changed since the last flush, so that a draw sets only what changed.
//
//   bindings.SetTexture(0, texture, 18, false, false);
//   bindings.Flush(context);          // right before the draw

#include <cstdint>

#include "engine/render/dx11/state/StateObjectCache.h"
#include "platform/d3d/ShaderContainer.h"

namespace platform::d3d {
class DeviceContext;
}

namespace zyn {

class PCDX11BaseTexture;
class PCDX11StateManager;
struct PCDX11SamplerDesc;

constexpr uint32_t kStageSlotCount = 16;
/// The clean dirty range: first above last.
constexpr uint32_t kCleanFirst = 15;
constexpr uint32_t kCleanLast = 0;

/// Sampler states keyed by the hash of their description, shared by the four stages.
class SamplerStateCache {
 public:
  SamplerStateCache() : cache_(platform::d3d::StateKind::Sampler) {}
  platform::d3d::StateObject* Get(platform::d3d::Device* device, const PCDX11SamplerDesc& description);
  void Release() { cache_.Release(); }
  size_t Size() const { return cache_.Size(); }

 private:
  StateObjectCache cache_;
};

/// A dirty range of slots.
struct SlotRange {
  uint32_t first = kCleanFirst;
  uint32_t last = kCleanLast;
  bool IsDirty() const { return first < kCleanFirst || last > kCleanLast; }
  void Widen(uint32_t slot) {
    if (slot < first) first = slot;
    if (slot > last) last = slot;
  }
  void MarkAll() {
    first = 0;
    last = kStageSlotCount - 1;
  }
};

class StageBindings {
 public:
  StageBindings(PCDX11StateManager* owner, SamplerStateCache* samplers, platform::d3d::ShaderStage stage)
      : owner_(owner), samplers_(samplers), stage_(stage) {}

  /// Binds the texture (or nothing) at the slot with a sampler made from its addressing and
  /// filter, limited by `anisotropyLimit`; `comparison` makes a shadow-map sampler; `stencil`
  /// reads its stencil view.
  void SetTexture(uint32_t slot, PCDX11BaseTexture* texture, uint32_t anisotropyLimit, bool comparison,
                  bool stencil);
  /// Sets the dirty ranges of views and samplers on the context, then marks them clean.
  void Flush(platform::d3d::DeviceContext* context);
  /// Forgets every slot and marks the whole range dirty.
  void Clear();
  /// Empties every slot that reads the resource (it is about to be written).
  void UnbindResource(platform::d3d::Resource* resource);
  /// The stage's own filter code (0: the texture's).
  void SetAnisotropy(uint32_t code) { anisotropy_ = code; }

  platform::d3d::ShaderStage GetShaderStage() const { return stage_; }
  platform::d3d::View* GetView(uint32_t slot) const { return slots_[slot].view; }
  platform::d3d::StateObject* GetSampler(uint32_t slot) const { return slots_[slot].sampler; }
  const SlotRange& GetViewRange() const { return views_; }
  const SlotRange& GetSamplerRange() const { return samplerRange_; }

 private:
  struct Slot {
    platform::d3d::StateObject* sampler = nullptr;
    platform::d3d::View* view = nullptr;
    PCDX11BaseTexture* texture = nullptr;
    platform::d3d::Resource* resource = nullptr;
  };
  PCDX11SamplerDesc SamplerFor(PCDX11BaseTexture* texture, uint32_t anisotropyLimit, bool comparison) const;

  PCDX11StateManager* owner_;
  SamplerStateCache* samplers_;
  platform::d3d::ShaderStage stage_;
  Slot slots_[kStageSlotCount];
  SlotRange views_;
  SlotRange samplerRange_;
  uint32_t anisotropy_ = 0;
};

}  // namespace zyn
