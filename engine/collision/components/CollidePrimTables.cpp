// The collide component's primitive tables: built from the object's collision models, one
// block per component, switched by rules, released with their owned copies and markers.

#include <cstring>
#include <new>

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideInstanceParts.h"
#include "engine/collision/ObjectCollisionModels.h"
#include "engine/core/log/Log.h"

namespace zyn {

namespace {

// Negative and held in an int64_t, so it can't equal a model number, which is a uint32_t.
constexpr int64_t kEveryModel = -1;
constexpr uint32_t kFlagByteBits = 8;

uint16_t InitialFlags(uint8_t kind) {
  switch (kind) {
    case kPrimBox:
      return kBoxInitialFlags;
    case kPrimMarker:
      return kMarkerInitialFlags;
    default:
      return kPrimInitialFlags;
  }
}

bool SegmentTakesPart(const CollisionSegmentRecord& segment) {
  return (segment.flags & CollisionSegmentRecord::kLeftOut) == 0;
}

// Sizes the block that FillModel fills, so both must leave out the same segments; a count below
// what FillModel writes would let it run past the allocation.
uint32_t CountModelPrims(const CollisionModelRecord& model) {
  uint32_t total = 0;
  for (uint32_t s = 0; s < model.segmentCount; ++s) {
    const CollisionSegmentRecord& segment = model.segments.Get()[s];
    if (!SegmentTakesPart(segment)) continue;
    for (uint16_t count : segment.counts) total += count;
  }
  return total;
}

// Writes one reference per record and returns the place after the last, from which BuildTables
// takes the variant's count and the next variant's start. The references point into the model's
// own records, not at copies.
CollisionPrimRef* FillModel(const CollisionModelRecord& model, CollisionPrimRef* at) {
  for (uint32_t s = 0; s < model.segmentCount; ++s) {
    const CollisionSegmentRecord& segment = model.segments.Get()[s];
    if (!SegmentTakesPart(segment)) continue;
    for (uint32_t k = 0; k < kSegmentPrimKindCount; ++k) {
      const uint8_t kind = kSegmentPrimKinds[k];
      const uint32_t size = SegmentPrimRecordSize(kind);
      for (uint32_t i = 0; i < segment.counts[k]; ++i) {
        // Records of one kind lie back to back: with a size of 32, record 3 starts at byte 96.
        uint8_t* record = segment.records[k].Get() + i * size;
        const uint16_t flags = InitialFlags(kind);
        *at++ = {static_cast<uint8_t>(flags), static_cast<uint8_t>(flags >> kFlagByteBits), kind,
                 static_cast<uint8_t>(s), Ptr32<uint8_t>(record)};
      }
    }
  }
  return at;
}

// One allocation holds the sets with the entries right behind them. Zeroing makes a fresh set read
// as having no entries and no markers. Returns null when memory runs out.
CollisionSet* AllocateBlock(uint32_t setCount, uint32_t entryCount) {
  const size_t bytes = setCount * sizeof(CollisionSet) + entryCount * sizeof(CollisionPrimRef);
  void* block = ::operator new(bytes, std::nothrow);
  if (block != nullptr) std::memset(block, 0, bytes);
  return static_cast<CollisionSet*>(block);
}

// The entries lie inside the block and have no delete of their own, but the copies they own and
// the separately allocated marker arrays must go before the block does.
void FreeBlock(CollisionSet* sets, uint32_t setCount) {
  if (sets == nullptr) return;
  for (uint32_t m = 0; m < setCount; ++m) {
    CollisionSet& set = sets[m];
    for (uint32_t i = 0; i < set.count; ++i) CollisionPrimRef::ReleaseOwned(set.entries[i]);
    delete[] set.markers;
  }
  ::operator delete(sets);
}

bool RuleMatches(const CollidePrimRule& rule, const CollisionPrimRef& entry) {
  switch (rule.kind) {
    case CollidePrimRule::kKindAndSubGroup:
      return entry.Kind() == rule.value && CollisionPrimRef::GetSubGroup(entry) == rule.second;
    case CollidePrimRule::kGroup:
      // A value of -1 matches whatever group the entry has.
      return rule.value == -1 || CollisionPrimRef::GetGroup(entry) == rule.value;
    case CollidePrimRule::kAll:
      return true;
    default:
      return false;
  }
}

CollisionModelSource ModelsOf(const Instance* owner) {
  return owner != nullptr ? GetCollideInstanceParts().GetCollisionModels(*owner) : CollisionModelSource{};
}

/// The models once they pass validation (refusals logged).
bool Accepted(const CollisionModelSource& source) {
  const char* reason = nullptr;
  if (ValidateObjectCollisionModels(*source.models, source.section, source.size, &reason)) return true;
  Log("collide: collision models refused (%s)\n", reason);
  return false;
}

}  // namespace

// An object without models still counts as success, with kNoEnabledPrims set; false means refused
// models or a failed allocation.
bool CollideComponent::BuildPrimTables() {
  const CollisionModelSource source = ModelsOf(owner);
  if (source.models == nullptr) {
    flags |= kNoEnabledPrims;
    Wake();
    return true;
  }
  return Accepted(source) && BuildTables(*source.models, kEveryModel);
}

// Missing models are a failure here, unlike in BuildPrimTables. The new block has a set for each
// variant, but those not asked for hold no entries.
bool CollideComponent::BuildModelPrimTable(uint32_t model) {
  const CollisionModelSource source = ModelsOf(owner);
  if (source.models == nullptr || model >= source.models->modelCount) return false;
  return Accepted(source) && BuildTables(*source.models, model);
}

// The replacement is filled before the current tables are released, so a failed allocation leaves
// those as they were.
bool CollideComponent::BuildTables(const ObjectCollisionModels& models, int64_t onlyModel) {
  const CollisionModelRecord* records = models.models.Get();
  uint32_t total = 0;
  for (uint32_t m = 0; m < models.modelCount; ++m) {
    if (onlyModel == kEveryModel || onlyModel == m) total += CountModelPrims(records[m]);
  }
  const bool keepsMarkers = primTables != nullptr;
  // When tables exist, even an empty result goes through the rebuild, because their run-time
  // markers have to be carried over.
  if (total == 0 && !keepsMarkers) {
    flags |= kNoEnabledPrims;
    Wake();
    return true;
  }
  // Kind-13 records keep their geometry for every instance of the object.
  BuildConvexGeometries(models);
  CollisionSet* block = AllocateBlock(models.modelCount, total);
  if (block == nullptr) {
    Log("collide: no memory for %u primitive references\n", total);
    return false;
  }
  auto* entries = reinterpret_cast<CollisionPrimRef*>(block + models.modelCount);
  for (uint32_t m = 0; m < models.modelCount; ++m) {
    // Variants share one run of entries. With three variants, onlyModel 1 and five primitives, set
    // 0 starts at entry 0 with count 0, set 1 at entry 0 with count 5, and set 2 at entry 5 with
    // count 0.
    block[m].entries = entries;
    if (onlyModel == kEveryModel || onlyModel == m) entries = FillModel(records[m], entries);
    block[m].count = static_cast<uint32_t>(entries - block[m].entries);
  }
  // The run-time markers added so far stay with their variants.
  for (uint32_t m = 0; m < setCount && m < models.modelCount && keepsMarkers; ++m) {
    block[m].markers = primTables[m].markers;
    block[m].markerCount = primTables[m].markerCount;
    // The new block owns the array from here on; left in place, the pointer would be deleted by
    // FreePrimTables below. Markers of variants past the new model count are not moved and are
    // freed there.
    primTables[m].markers = nullptr;
    primTables[m].markerCount = 0;
  }
  FreePrimTables();
  primTables = block;
  setCount = models.modelCount;
  if (total == 0) {
    flags |= kNoEnabledPrims;
    Wake();
  }
  return true;
}

void CollideComponent::FreePrimTables() {
  FreeBlock(primTables, setCount);
  primTables = nullptr;
  setCount = 0;
}

CollisionSet* CollideComponent::GetCollisionSet(uint32_t model) const {
  return primTables != nullptr && model < setCount ? &primTables[model] : nullptr;
}

CollisionSet* CollideComponent::GetCurrentCollisionSet() const {
  if (owner == nullptr) return nullptr;
  return GetCollisionSet(GetCollideInstanceParts().CurrentCollisionModel(*owner));
}

// Makes one set per variant, without entries or markers, when no tables exist yet. Existing tables
// are kept untouched.
bool CollideComponent::EnsureCollisionSets() {
  if (primTables != nullptr) return true;
  const CollisionModelSource source = ModelsOf(owner);
  const uint32_t variants = source.models != nullptr ? source.models->modelCount : 0;
  if (variants == 0 || variants > kMaxCollisionModels) return false;
  primTables = AllocateBlock(variants, 0);
  if (primTables == nullptr) return false;
  setCount = variants;
  return true;
}

// The first matching rule decides: with rule 0 disabling group 3 and rule 1 enabling everything, a
// group 3 primitive ends up disabled. Entries that match no rule keep their state, and convex ones
// are passed over.
void CollideComponent::ApplyPrimRules() {
  CollisionSet* set = GetCurrentCollisionSet();
  for (uint32_t i = 0; set != nullptr && i < set->count; ++i) {
    CollisionPrimRef& entry = set->entries[i];
    if (entry.Kind() == kPrimConvex) continue;
    for (uint32_t r = 0; r < ruleCount; ++r) {
      if (!RuleMatches(rules[r], entry)) continue;
      entry.SetEnabled(rules[r].enable != 0);
      break;
    }
  }
  // The rules are used up by one call, even if there was no current set.
  ruleCount = 0;
}

}  // namespace zyn
