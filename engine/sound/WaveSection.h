#pragma once
// Wave sections (section type 6): short sounds carried inside section files. As a section's
// bytes arrive, its 16-byte header and sound data become a kit sound held in memory. The
// sounds share a budget of 30 MiB: a new sound makes room by unloading sounds of lower
// priority that are not playing; sounds unloaded for room (or refused) are remembered and,
// once room returns and the file system is idle, read again from their files (in archive mode,
// fetched again by section key), highest priority first.
//
//   zyn::InstallSoundSections();                    // makes the one handler, type 6
//   per frame: zyn::GetWaveSection()->Update(dt);   // the retry and reload passes
//   const WaveRecord* wave = GetWaveSection()->GetWave(id);   // wave->sound: null when not in memory
//
// Section data: {u32 default frequency (0: the output rate), i32 loop start, i32 loop end,
// u8 priority 0-100 (100: never unloaded for room), 3 bytes unused}, then the sound bank.
// Main thread only (the loader delivers sections there).

#include <cstdint>

#include "engine/core/containers/HashTable.h"
#include "engine/resource/ResolveSection.h"
#include "engine/sound/KitSoundRecord.h"
#include "engine/sound/WaveHeap.h"

namespace zyn {

/// The section type of wave sections.
inline constexpr uint32_t kWaveSectionType = 6;

/// One wave section id's sound.
struct WaveRecord {
  uint32_t useCount;        // files that hold the section, and other users
  KitSoundRecord* sound;    // null while the sound is not in memory
  uint32_t dataSize;        // section size - 16
  ResolveObject* owner;     // the file that first delivered it, while it holds it (none in archive mode)
  int16_t unloadIndex;      // place in the unload heap, -1 when not in it
  int16_t deferredIndex;    // place in the deferred heap, -1 when not in it
  uint8_t priority;
  uint32_t charged;         // bytes counted in use for the sound in memory
};

/// The wave handler's operations beyond the section handler interface.
class IWaveSection {
 public:
  virtual ~IWaveSection() = default;
  /// The per-frame step: the retry and reload passes.
  virtual void Update(float dt) = 0;
  /// Stops bringing back unloaded sounds.
  virtual void DisableReload() = 0;
  /// Brings unloaded sounds back when room returns.
  virtual void EnableReload() = 0;
  /// The record of an id in use, else null.
  virtual const WaveRecord* GetWave(uint32_t id) const = 0;
};

class WaveSection final : public ResolveSection, public IWaveSection {
 public:
  static constexpr uint32_t kRecordCount = 5120;
  static constexpr uint32_t kDeferredCapacity = 700;
  static constexpr uint32_t kBudget = 0x1E00000;
  static constexpr uint32_t kHeaderSize = 16;
  static constexpr uint8_t kTopPriority = 100;
  static constexpr float kRetryInterval = 0.25f;
  /// Kit modes: from memory, kept compressed, software, head-relative, tags ignored, low
  /// memory; the second loops.
  static constexpr uint32_t kModeOneShot = 0x0A040A40;
  static constexpr uint32_t kModeLooping = 0x0A040A42;

  WaveSection();
  ~WaveSection() override;
  WaveSection(const WaveSection&) = delete;
  WaveSection& operator=(const WaveSection&) = delete;

  /// Ids from 5120 on are refused; the first use sets the size and owner.
  ResolveHandle AllocateForOwner(ResolveObject* owner, uint32_t id, uint8_t subType, uint16_t param, uint32_t size,
                                 bool* existed) override;
  /// Lets the bytes through (existed false) only for a record waiting to be reloaded.
  ResolveHandle Refresh(uint32_t id, uint16_t param, uint32_t size, bool* existed) override;
  /// The section changed size: its sound goes.
  void Replace(ResolveHandle handle, const ResolveSectionRecord& record) override;
  /// One use less; the last unloads the sound.
  void Release(ResolveObject* owner, ResolveHandle handle) override;
  /// The header, then the sound data, in pieces of any size.
  uint32_t Fill(ResolveHandle handle, const uint8_t* bytes, uint32_t count, uint32_t offset) override;
  /// The section is delivered: the gathering buffer goes.
  void Loaded(ResolveHandle handle, const ResolveSectionRecord& record) override;
  /// A section cut off while its bytes arrive.
  void ReleaseIncomplete(ResolveObject* owner, ResolveHandle handle) override;
  /// The record.
  void* GetData(ResolveHandle handle) override;
  /// The section's size (data and header).
  uint32_t GetSize(ResolveHandle handle) override;
  int32_t GetUseCount(ResolveHandle handle) override;
  int32_t GetUseCountOrZero(ResolveHandle handle) override;
  /// The id while its record is in use, else -1.
  ResolveHandle Find(uint32_t id) override;
  /// owner = newOwner when it was oldOwner.
  void ReplaceOwner(ResolveHandle handle, ResolveObject* oldOwner, ResolveObject* newOwner) override;
  /// One more use of a record in use.
  bool TryAddUse(ResolveHandle handle) override;

  void Update(float dt) override;
  void DisableReload() override;
  void EnableReload() override;
  const WaveRecord* GetWave(uint32_t id) const override;

  /// Bytes counted for the sounds in memory.
  uint32_t BytesInUse() const { return bytesInUse_; }
  uint32_t SoundsInMemory() const { return soundsInMemory_; }
  uint32_t PeakSoundsInMemory() const { return peakSoundsInMemory_; }
  /// What a sound costs the kit beyond its data, as measured.
  uint32_t Overhead() const { return overhead_; }
  /// Records waiting for room to be read again.
  uint32_t DeferredCount() const { return deferred_.Count(); }

 private:
  enum FillState : uint8_t { kNew = 0, kHeader = 1, kData = 2, kRefused = 3, kDone = 4 };
  using UnloadHeap = WaveHeap<WaveRecord, &WaveRecord::unloadIndex, kLowestFirst>;
  using DeferredHeap = WaveHeap<WaveRecord, &WaveRecord::deferredIndex, kHighestFirst>;

  WaveRecord* RecordOf(ResolveHandle handle);
  // True when room for `bytes` can be had at `priority`, unloading for it when needed.
  bool MakeRoom(uint64_t bytes, uint8_t priority);
  bool UnloadForRoom(uint8_t priority, uint64_t bytes);
  bool HasRoomFor(uint64_t bytes) const { return static_cast<uint64_t>(bytesInUse_) + bytes <= kBudget; }
  // Creates the kit sound from the record's data; the data length, or 0 when refused.
  uint32_t LoadWaveSound(WaveRecord* record, const uint8_t* data);
  // Unloads the record's sound; true when it had one.
  bool UnloadWaveSound(WaveRecord* record);
  void EnterUnloadHeap(WaveRecord* record);
  void LeaveUnloadHeap(WaveRecord* record);
  // Out of every heap and the reload set.
  void Detach(WaveRecord* record);
  void Defer(WaveRecord* record);
  void HeaderComplete(WaveRecord* record);
  void DataComplete(WaveRecord* record, const uint8_t* data);
  void Refuse(WaveRecord* record);
  // Ends the delivery of the current section; a sound made for data that never came goes.
  void EndFill();
  void RetryPass();
  void ReloadPass();
  // Archive mode: each record is asked for again by its section key.
  void ReloadFromArchive();
  bool NothingUnloadable() const { return unload_.Count() * kTopPriority == unloadPrioritySum_; }

  UnloadHeap unload_{kRecordCount};
  uint32_t unloadPrioritySum_ = 0;
  DeferredHeap deferred_{kDeferredCapacity};
  HashSet<WaveRecord*> reloadSet_;
  float retryTimer_ = 0.0f;
  bool retryEnabled_ = false;
  bool dirty_ = false;
  WaveRecord records_[kRecordCount];
  uint32_t bytesInUse_ = 0;
  uint32_t soundsInMemory_ = 0;
  uint32_t peakSoundsInMemory_ = 0;
  uint32_t overhead_ = 0;
  uint32_t overheadMeasures_ = 0;

  // The section being delivered.
  int32_t fillId_ = -1;
  FillState fillState_ = kNew;
  uint8_t header_[kHeaderSize];
  uint32_t headerFill_ = 0;
  uint8_t* gather_ = nullptr;
  uint32_t gatherFill_ = 0;

  // Scratch of the unload and retry passes.
  WaveRecord* setAside_[kRecordCount];
  WaveRecord* putBack_[kDeferredCapacity];
};

/// Makes the one wave handler (once) and installs it as section type 6.
void InstallWaveSection();
/// The wave handler InstallWaveSection made, null before.
WaveSection* GetWaveSection();

}  // namespace zyn
