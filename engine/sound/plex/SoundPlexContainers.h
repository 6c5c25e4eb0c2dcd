#pragma once
// Container nodes: they decide what plays and when.
//   overlap   - parallel layers, each optionally after a random delay; ends by duration or layers
//   sequence  - entries one after another for a number of passes, optionally overlapping tails
//   selector  - the entry whose key matches an integer variable, switched as it changes
//   material  - the entry of the owner's surface material, or of its nearest parent material

#include <vector>

#include "engine/sound/plex/SoundPlex.h"

namespace zyn {

class SoundPlexOverlap final : public SoundPlex {
 public:
  SoundPlexOverlap(const SoundOverlapBlock* block, const SoundParams* params, const SoundProperties* props,
                   SoundOwner* owner, int32_t resourceId);
  ~SoundPlexOverlap() override;

  SoundPlex* Update(float dt) override;
  bool ReleaseResource(const void* data) override;
  void OnParameterChanged(const void* address, bool structural) override;
  void Stop(int32_t reason) override;
  uint32_t LayerCount() const { return static_cast<uint32_t>(layers_.size()); }

 private:
  const SoundOverlapBlock* block_;
  float timer_ = 0.0f;
  std::vector<SoundPlex*> layers_;
};

class SoundPlexSequence final : public SoundPlex {
 public:
  SoundPlexSequence(const SoundListBlock* block, const SoundParams* params, const SoundProperties* props,
                    SoundOwner* owner, int32_t resourceId);
  ~SoundPlexSequence() override;

  SoundPlex* Update(float dt) override;
  bool ReleaseResource(const void* data) override;
  void OnParameterChanged(const void* address, bool structural) override;
  void Stop(int32_t reason) override;
  /// Entries started so far (the position + 1), for tests.
  int64_t Position() const { return position_; }

 private:
  static constexpr int64_t kFinished = -2;

  int64_t position_ = -1;
  uint32_t passLimit_ = 0;
  SoundPlex* current_ = nullptr;
  const SoundListBlock* block_;
  std::vector<SoundPlex*> tails_;
};

/// The selector and the material list: one variable picks an entry; a change of value ends
/// the newest child, kills older ones and builds the new entry in front.
class SoundPlexSwitch : public SoundPlex {
 public:
  ~SoundPlexSwitch() override;
  SoundPlex* Update(float dt) override;
  bool ReleaseResource(const void* data) override;
  void OnParameterChanged(const void* address, bool structural) override;
  void Stop(int32_t reason) override;
  uint32_t ChildCount() const { return static_cast<uint32_t>(children_.size()); }

 protected:
  SoundPlexSwitch(const void* block, const SoundParams* params, const SoundProperties* props, SoundOwner* owner,
                  int32_t resourceId);
  /// The value now (`current` when there is no source).
  virtual int32_t ReadValue(int32_t current) = 0;
  /// The record of a value, null for none.
  virtual const SoundNodeRecord* Find(int32_t value) const = 0;
  virtual bool AddsDependencies() const = 0;

  const void* block_;

 private:
  int32_t current_ = -1;
  std::vector<SoundPlex*> children_;  // newest first
};

class SoundPlexSelector final : public SoundPlexSwitch {
 public:
  SoundPlexSelector(const SoundSelectorBlock* block, const SoundParams* params, const SoundProperties* props,
                    SoundOwner* owner, int32_t resourceId)
      : SoundPlexSwitch(block, params, props, owner, resourceId) {}
  static const SoundNodeRecord* FindEntry(int32_t value, const SoundSelectorBlock* block);

 private:
  int32_t ReadValue(int32_t current) override;
  const SoundNodeRecord* Find(int32_t value) const override;
  bool AddsDependencies() const override { return true; }
};

class SoundPlexMaterialList final : public SoundPlexSwitch {
 public:
  SoundPlexMaterialList(const SoundMaterialBlock* block, const SoundParams* params, const SoundProperties* props,
                        SoundOwner* owner, int32_t resourceId)
      : SoundPlexSwitch(block, params, props, owner, resourceId) {}
  static const SoundNodeRecord* FindEntry(const SoundMaterialBlock* block, int32_t material);

 private:
  int32_t ReadValue(int32_t current) override;
  const SoundNodeRecord* Find(int32_t value) const override;
  bool AddsDependencies() const override { return false; }
};

}  // namespace zyn
