#pragma once
// Mix groups: a kit channel group with its own effect units, linked into a tree that
// mirrors the mix table. Owners, contexts and mix-table entries each have one. Without a
// kit system a group is a plain record: effects and routing do nothing.
//
//   group.Init(&parentGroup, "sfx", entryIndex, 0);     // a kit group when index != -1
//   group.RouteChannel(channel);                        // into the nearest kit group up the tree
//   int32_t id = group.AddEffect(&block);               // 0: no unit could be made
//   group.Release();
//
// Main thread only, but the level meter, which the kit's mixer thread fills under the audio
// critical section.

#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/core/Ptr32.h"
#include "platform/sound/SoundKit.h"

namespace zyn {

/// An effect as stored in data: its kind and its parameter block.
struct SoundEffectBlock {
  uint16_t kind;  // 0 none, 1-12 (see CreateEffectUnit)
  uint16_t pad;
  Ptr32<uint8_t> parameters;
};
static_assert(sizeof(SoundEffectBlock) == 8);

/// The lock the mixer thread's meters and the main thread share.
std::mutex& AudioCriticalSection();

/// The kit unit of an effect block's kind (user word 2, parameters applied); null for other
/// kinds or when the kit makes none.
KitDsp* CreateEffectUnit(const SoundEffectBlock& block);
/// Writes the block's values into the unit's parameters.
void ApplyEffectParameters(KitDsp* unit, const SoundEffectBlock& block);

class SoundMixGroup {
 public:
  static constexpr uint32_t kMarker = 0x1CEB00DA;
  static constexpr uint32_t kMeterBands = 10;
  /// Unit user words: inserted by the mix table (3), an effect's (2), the group's head (4).
  static constexpr uintptr_t kUnitTable = 3;
  static constexpr uintptr_t kUnitEffect = 2;
  static constexpr uintptr_t kUnitHead = 4;

  SoundMixGroup() = default;
  SoundMixGroup(const SoundMixGroup&) = delete;
  SoundMixGroup& operator=(const SoundMixGroup&) = delete;
  ~SoundMixGroup();

  void Init(SoundMixGroup* parent, const char* name, int64_t index, uint32_t flags);
  /// Cuts children loose, releases the head unit, effects and kit group, leaves the parent.
  void Release();
  void SetParent(SoundMixGroup* parent);
  void LeaveParent();
  /// Makes the kit group once ("music" when the flag byte asks), under the parent's.
  void CreateKitGroup(const char* name, uint32_t flags);
  /// Puts the channel into the nearest kit group up the tree.
  void RouteChannel(KitChannel channel);
  int32_t AddEffect(const SoundEffectBlock* block);
  void RemoveEffect(int32_t id);
  void ChangeEffect(const SoundEffectBlock* block, bool structural);
  void ReleaseHeadUnit();
  /// Makes the extra head unit where mix-table effects go; false without a kit group.
  bool CreateHeadUnit();
  /// RMS of the meter's bands.
  float GetLevel();
  /// Adds a band's sum of squares and sample count (the mixer thread's metering).
  void AddToMeter(uint32_t band, float sumOfSquares, uint32_t samples);
  /// Stores a block's sum of squares and sample count in the next of the meter's entries
  /// (the entry index wraps); the caller holds the audio lock.
  void RecordMeterEntry(float sumOfSquares, uint32_t samples);
  /// Makes `unit` (made by the caller) the group's extra head unit; false when the group has
  /// a head unit already or no kit group.
  bool AttachHeadUnit(KitDsp* unit);

  KitDsp* FindEffectUnit(int32_t dspType);
  KitDsp* InsertEffect(int32_t dspType, int32_t position, const float* parameters);
  bool RemoveEffectUnit(int32_t dspType);
  bool SetEffectParameter(int32_t dspType, int32_t index, float value);
  bool SetEffectBypass(int32_t dspType, bool bypass);

  /// The unit of an effect id, null when none.
  KitDsp* EffectUnit(int32_t id) const;
  KitChannelGroup* KitGroup() const { return kitGroup_; }
  SoundMixGroup* Parent() const { return parent_; }
  uint32_t ChildCount() const { return static_cast<uint32_t>(children_.size()); }
  uint32_t EffectCount() const { return static_cast<uint32_t>(effects_.size()); }
  bool IsLive() const { return marker_ == kMarker; }
  KitChannel LastChannel() const { return lastChannel_; }
  KitDsp* HeadUnit() const { return headUnit_; }

 private:
  struct Effect {
    int32_t id;
    KitDsp* unit;
    const SoundEffectBlock* block;
  };

  void AddUnitToKitGroup(KitDsp* unit);
  KitDsp* ChainStart() const;

  uint32_t marker_ = 0;
  float meterSums_[kMeterBands] = {};
  uint32_t meterCounts_[kMeterBands] = {};
  uint32_t meterNext_ = 0;
  uint32_t word_ = 0;
  std::vector<SoundMixGroup*> children_;
  std::vector<Effect> effects_;
  SoundMixGroup* parent_ = nullptr;
  KitChannelGroup* kitGroup_ = nullptr;
  KitChannel lastChannel_;
  int64_t index_ = -1;
  KitDsp* headUnit_ = nullptr;
};

}  // namespace zyn
