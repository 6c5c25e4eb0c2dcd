#pragma once
// What the network statistics ask of the progression data beyond its award tables: whether a
// progression event shows no popup, and the named collection sets (the item ids a set
// gathers). The loaded progression record carries neither yet: the least lookups answer that
// no event is silent and no set exists.
//
//   zyn::CollectionSet set;
//   if (zyn::GetProgressionEventLookups().FindCollectionSet("relics", zyn::kCollectionSetKind, &set)) ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

/// The kind of the sets a player collects items into.
inline constexpr uint32_t kCollectionSetKind = 2;

/// A collection set: `count` item ids at `ids`, kept by the lookups.
struct CollectionSet {
  const uint32_t* ids = nullptr;
  uint32_t count = 0;
};

class ProgressionEventLookups {
 public:
  virtual ~ProgressionEventLookups() = default;
  /// True when the progression event of the table shows no popup.
  virtual bool IsSilentEvent(int32_t eventId, uint32_t table) = 0;
  /// The set of that name and kind; false (out untouched) when there is none.
  virtual bool FindCollectionSet(const char* name, uint32_t kind, CollectionSet* out) = 0;
};

class LeastProgressionEventLookups final : public ProgressionEventLookups {
 public:
  bool IsSilentEvent(int32_t, uint32_t) override { return false; }
  bool FindCollectionSet(const char*, uint32_t, CollectionSet*) override { return false; }
};

ServiceSlot<ProgressionEventLookups>& ProgressionEventLookupsSlot();
inline ProgressionEventLookups& GetProgressionEventLookups() { return ProgressionEventLookupsSlot().Get(); }

}  // namespace zyn
