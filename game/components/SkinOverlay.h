#pragma once
// Per-region overlay layers on a character's skin (wetness, blood, mud and the like): up to
// four layers, each known by a key, over eleven body regions. The game raises a layer's
// amount in a region; each update after a change lets the amounts decay and hands a table of
// per-bone layer weights, with the overlay colour, to the instance's drawable. Overlays are
// pooled dynamic objects of type 0, stepped each frame from their live list (DynObj.h).
//
//   auto* overlay = static_cast<zyn::SkinOverlay*>(zyn::DynObj::Allocate(zyn::DynObj::kSkinOverlay));
//   overlay->Attach(character, keys);          // region bone lists from the model
//   overlay->SetAmount(kBlood, kRegionHead, 5.0f);
//   zyn::DynObj::Update(seconds);              // the frame
//   zyn::DynObj::Release(overlay);             // when its instance goes

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "game/components/DynObjBase.h"

namespace zyn {

class Instance;

/// One entry of a region's bone list; a list ends at an entry whose first or last bone is
/// negative.
struct SkinRegionBone {
  float weight;
  int16_t firstBone;
  int16_t lastBone;
};

/// Where a character's region bone lists come from (its model data). The least source has
/// none, so an attached overlay weighs no bone until the model brings its lists.
class SkinRegionSource {
 public:
  virtual ~SkinRegionSource() = default;
  /// The bone list of region 0 to 10 of the instance, or null.
  virtual const SkinRegionBone* GetSkinRegionBones(const Instance& instance, int32_t region) = 0;
};

class LeastSkinRegionSource final : public SkinRegionSource {
 public:
  const SkinRegionBone* GetSkinRegionBones(const Instance&, int32_t) override { return nullptr; }
};

ServiceSlot<SkinRegionSource>& SkinRegionSourceSlot();

class SkinOverlay final : public DynObjBase {
 public:
  static constexpr uint32_t kRegions = 11;
  static constexpr uint32_t kLayers = 4;
  /// Entries of the weight table: one per bone the overlay can weigh.
  static constexpr uint32_t kWeightEntries = 161;
  /// The fixed overlay colour handed to the render model.
  static constexpr Vector4 kColour = {0.6f, 0.5f, 0.3f, 1.0f};
  /// Amount lost per 30 Hz frame.
  static constexpr float kDecayPerFrame = 0.005f;
  static constexpr float kMaxAmount = 100.0f;

  SkinOverlay() { Reset(); }

  /// Zeroes the weight table and every amount (keys and bone lists stay) and marks a change.
  void Reset();
  /// Gives layer k the key keys[k] in every region, then Reset.
  void SetKeys(const uint32_t (&keys)[kLayers]);
  /// Keeps the instance, takes each region's bone list from its model, then SetKeys.
  void Attach(Instance* newInstance, const uint32_t (&keys)[kLayers]);
  /// Sets the amount of every layer whose key is `key` in region 0 to 10 and applies it;
  /// false (nothing changed) for a region outside 0 to 10. A key no layer has changes
  /// nothing, the change mark included.
  bool SetAmount(uint32_t key, int32_t region, float amount);
  /// After a change: decays the amounts over dt seconds, hands the weights to the drawable,
  /// clears the mark.
  void Update(float dt) override;

  const Vector4& WeightAt(uint32_t bone) const { return weights_[bone]; }
  float Amount(uint32_t region, uint32_t layer) const { return regions_[region].amounts[layer]; }
  bool Dirty() const { return dirty_; }

 private:
  struct Region {
    const SkinRegionBone* bones = nullptr;
    uint32_t keys[kLayers] = {};
    float amounts[kLayers] = {};
  };

  /// Writes min(amount, 1) (never below 0) into the layer's lane of every bone of the
  /// region's ranges that lies inside the table.
  void ApplyLayer(uint32_t region, uint32_t layer);
  void Decay(float frames);

  Instance* instance_ = nullptr;
  Vector4 weights_[kWeightEntries];
  Region regions_[kRegions];
  bool dirty_ = false;
};

}  // namespace zyn
