#pragma once
// Interned light sets: the frame records that light one drawable, at most 16, kept sorted by
// address (unless the caller keeps its order), so that drawables with the same lights share
// one set on the frame allocator and the light constants change only when the set does. Two
// tables of 256 chains (one per flavour), hashed with lookup2 over the records' address words.
//
//   zyn::PCLightSets sets;
//   const zyn::LightSet* set = sets.Intern(records, count, 0, 0, frameArena);
//   sets.Clear();   // with the frame

#include <cstdint>

namespace zyn {

class LinearArena;
struct LightFrameRecord;

/// Lights one set keeps; further ones are dropped.
constexpr uint32_t kMaxLightSetLights = 16;
/// Set flags: keep the caller's order; re-upload the directional light.
constexpr uint8_t kLightSetKeepOrder = 1u << 1;
constexpr uint8_t kLightSetRefreshDirectional = 1u << 2;
constexpr uint32_t kLightSetFlavours = 2;
constexpr uint32_t kLightSetChains = 256;

/// The set's head; its `count` record pointers follow it.
struct LightSet {
  LightSet* next;  ///< in its hash chain
  uint8_t count;
  uint8_t flags;

  LightFrameRecord* const* Records() const { return reinterpret_cast<LightFrameRecord* const*>(this + 1); }
  LightFrameRecord** Records() { return reinterpret_cast<LightFrameRecord**>(this + 1); }
  /// Bytes of a set of `count` records.
  static uint32_t BytesFor(uint32_t count) {
    return static_cast<uint32_t>(sizeof(LightSet) + sizeof(LightFrameRecord*) * count);
  }
};

class PCLightSets {
 public:
  /// The set of the records (marked used), from the chain when an equal one is there, else a
  /// new one from `arena`; the shared empty set for none; null when the arena is full.
  const LightSet* Intern(LightFrameRecord* const* records, uint32_t count, uint32_t flavour, uint8_t flags,
                         LinearArena& arena);
  /// Empties both tables (the sets go with the frame's memory).
  void Clear();
  /// Sets made since the last Clear.
  uint32_t GetCount() const { return count_; }

 private:
  LightSet* chains_[kLightSetFlavours][kLightSetChains] = {};
  uint32_t count_ = 0;
};

}  // namespace zyn
