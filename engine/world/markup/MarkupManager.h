#pragma once
// The markup manager: a fixed pool of 3000 markups on three lists (free, attached to an
// owner's bone, world), built from model markup tables, unit markup records and run-time
// requests, with their volumes in the markup volume index. Every type rule is the game
// subclass's (the virtual operations).
//
//   zyn::MarkupManager* markups = zyn::GetMarkupManager();
//   markups->CreateUnitMarkups(unit, key);                 // a unit part switches on
//   zyn::Markup* ledge = markups->FindMarkup(id, 0);
//   zyn::Markup* sensor = markups->CreateBoxMarkup(centre, half, 0);
//   markups->UpdateFrame();                                // attached markups, then the tree

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/core/math/Vector.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupShapes.h"

namespace zyn {

class Instance;
struct CollisionBoxHits;
struct IntroPlacement;
struct StreamUnit;

/// A bounds block for the game's box test: kind, then min and max.
struct MarkupBounds {
  uint32_t kind = 0;
  Vector4 min = {};
  Vector4 max = {};
};

/// An intrusive list through the markups' prev and next links.
class MarkupList {
 public:
  Markup* First() const { return head_; }
  uint32_t Count() const { return count_; }
  void PushFront(Markup* markup);
  void Unlink(Markup* markup);
  /// Unlinks and returns the first markup, or null.
  Markup* PopFront();

 private:
  Markup* head_ = nullptr;
  uint32_t count_ = 0;
};

class MarkupManager {
 public:
  /// Records in the pool; it never grows.
  static constexpr uint32_t kCapacity = 3000;
  /// A volume key's segment that stands for the whole markup.
  static constexpr uint32_t kWholeMarkup = 0xFFFF;
  /// Type 10's first and last points are a box's corners.
  static constexpr uint8_t kBoxType = 10;

  /// Makes the pool and pushes every record, in index order, on the free list.
  MarkupManager();
  /// Clears the holders of markups still in use; frees the pool.
  virtual ~MarkupManager();
  MarkupManager(const MarkupManager&) = delete;
  MarkupManager& operator=(const MarkupManager&) = delete;

  // Lookups: the world list first, then the attached list; the first match.
  /// By unit record markup id; a non-zero intro id must be the owner's unique id.
  Markup* FindMarkup(int16_t id, uint32_t introId) const;
  /// By the data record's markup id; intro id as above.
  Markup* FindMarkupByDataId(int16_t id, uint32_t introId) const;
  /// The first attached markup the instance owns.
  Markup* FindMarkupByOwner(const Instance* owner) const;
  /// Pool record `index`, null when not below kCapacity.
  Markup* GetMarkup(uint32_t index) const { return index < kCapacity ? &pool_[index] : nullptr; }
  /// The record's pool index (its identity to the tree and the network); kCapacity for a
  /// markup that is not a pool record.
  uint32_t GetPoolIndex(const Markup* markup) const;
  /// With every required flag: a key match (owner's unique id or the data's intro id) at
  /// once, else the nearest first point within maxDistance (none when it is negative).
  Markup* FindMarkupNear(uint32_t requiredFlags, uint32_t key, const Vector3& point, float maxDistance) const;
  /// Appends to `out` (once each) the markups the sensor volume overlaps that pass the
  /// filters; returns the entries in `out`.
  uint32_t CollectOverlappingMarkups(Array<Markup*>& out, const MarkupVolume* sensor, uint32_t excludeFlags,
                                     uint32_t includeFlags) const;

  /// Through the instance's markup component (nothing without one).
  void SetInstanceMarkupsEnabled(const Instance* instance, bool on);
  /// The first volume's box becomes centre -+ half, queued as moved; the markup is stamped.
  void SetBoxVolume(Markup* markup, const Vector3& centre, const Vector3& halfExtent);

  /// The first free record on the attached (1) or world (0) list; null when the pool is
  /// used up (nothing is taken).
  Markup* AllocMarkup(uint8_t attached);
  /// Markups from `count` consecutive data records whose flags meet `mask`; attached to
  /// `owner` when given. Stops when the pool runs out.
  void AddMarkups(MarkupData* records, uint32_t count, uint32_t mask, Instance* owner);
  /// AddMarkups over the instance's current model table.
  void AddInstanceMarkups(Instance& instance, uint32_t mask);
  /// Destroys the markups made from those records (of `owner` when given).
  void RemoveMarkups(MarkupData* records, uint32_t count, Instance* owner);
  /// RemoveMarkups over the instance's current model table.
  void RemoveInstanceMarkups(Instance& instance);
  /// The world markup of one unit record; null when the pool is used up.
  Markup* CreateUnitRecordMarkup(StreamUnit& unit, UnitMarkupRecord& record);
  /// CreateUnitRecordMarkup for the unit's records whose key is `key`; returns how many.
  uint32_t CreateUnitMarkups(StreamUnit& unit, uint32_t key);
  /// Destroys the markup made from the record (nothing when it has none).
  void DestroyUnitRecordMarkup(UnitMarkupRecord& record);
  /// The markups of all the unit's records (`all`) or of those whose key is `key`.
  void DestroyUnitMarkups(StreamUnit& unit, uint32_t key, bool all);
  /// A sensor box markup with one volume; null when the pool or the tree is full.
  Markup* CreateBoxMarkup(const Vector3& centre, const Vector3& halfExtent, uint8_t attached);
  /// A world markup of the owner over a data record the caller keeps (its points are world
  /// points); null without data or when the pool is used up.
  Markup* CreateDynamicMarkup(Instance* owner, MarkupData* data, uint32_t flags);
  /// Clears the holder's word, then the game's box or owner-segment creator by `flags`.
  void CreateSpecialMarkup(Instance* source, Markup** outHolder, uint32_t flags);
  /// Releases the volumes, disables and unlinks the markup, and frees it.
  void FreeMarkup(Markup* markup);
  /// Tells the mirror, then FreeMarkup.
  void FreeMarkupNotify(Markup* markup);
  /// Only for a held markup: tells the mirror, clears owner and holder, frees it.
  void ReleaseHeldMarkup(Markup* markup);
  /// On the network host, the mirror object is published once.
  void PublishNetMirror();
  /// Tells the network mirror of the markup's state (when settled).
  void MirrorUpdate(const Markup& markup);

  /// Re-boxes the attached markups whose frame moved, then updates the tree.
  void UpdateAttachedMarkups();
  /// Recomputes and requeues the markup's volumes.
  void UpdateMarkupVolumes(Markup* markup);
  /// Moves world data and every volume by the offset (nothing for a near-zero offset).
  void ShiftOrigin(const Vector3& offset);
  /// The in-game frame's step: UpdateAttachedMarkups.
  void UpdateFrame() { UpdateAttachedMarkups(); }

  const MarkupList& WorldList() const { return worldList_; }
  const MarkupList& AttachedList() const { return attachedList_; }
  /// Pool records not in use.
  uint32_t GetFreeMarkupCount() const { return freeList_.Count(); }
  /// Markups in use.
  uint32_t GetMarkupCount() const { return worldList_.Count() + attachedList_.Count(); }
  bool HasNetMirror() const { return netMirror_; }

  // The game's rules.
  virtual bool IsTypeGroupA(const Markup& markup) = 0;
  virtual bool IsTypeGroupB(const Markup& markup) = 0;
  /// The facing direction of a segment, turned by the frame for attached markups.
  virtual void GetNormal(Vector3* out, const Markup& markup, int32_t segment) = 0;
  /// Called by the unit unload.
  virtual void ResetPlayerMarkupState(StreamUnit* /*unit*/) {}
  /// The markup the instance's player holds, or null.
  virtual Markup* GetHeldMarkupOwner(Instance* instance) = 0;
  /// Segments of a data record with points (may disable the record); below 1: unusable.
  virtual int32_t CountSegments(MarkupData& data) = 0;
  /// Re-boxes the instance's first attached markup.
  virtual void UpdateInstanceBox(Instance* /*instance*/) {}
  virtual uint32_t TestBox(const MarkupBounds& volume, const IntroPlacement& placement, CollisionBoxHits* out,
                           bool withOffset, bool withRotation) = 0;
  virtual uint32_t GetTypeFlags(uint32_t type) = 0;
  /// 1 (has segments), 0, or kDisabled for an invalid type.
  virtual uint32_t GetTypeExtraFlags(uint32_t type) = 0;
  virtual void OnMarkupAdded(Markup* /*markup*/) {}
  /// Before a data-made markup is destroyed.
  virtual void OnMarkupRemoved(Markup* /*markup*/) {}
  virtual void CreateInstanceBoxMarkup(Instance* /*instance*/, Markup** /*outHolder*/, uint32_t /*flags*/) {}
  virtual void CreateOwnerSegmentMarkup(Instance* /*instance*/, Markup** /*outHolder*/, uint32_t /*flags*/) {}
  /// At the end of UpdateMarkupVolumes.
  virtual void OnMarkupMoved(Markup* /*markup*/) {}
  /// Whether the segment suits traversal for the markup's type (asked by the ledge search).
  virtual bool IsSegmentTraversable(const Markup& markup, int32_t segment) = 0;
  /// How far segment volumes of the markup reach (the type extents as volumes use them).
  virtual MarkupGrowth GetVolumeGrowth(const Markup& /*markup*/) { return {0.0f, 0.0f, 0.0f}; }

 protected:
  /// Fills a taken record's common fields and links it on its list.
  void InsertMarkupVolumes(Markup* markup);

 private:
  Markup* FindFirst(bool (*match)(const Markup&, const void*), const void* context) const;
  void DestroyDataMarkup(Markup* markup);
  void ClearHolder(Markup* markup);
  void MirrorRemove(const Markup& markup);

  Markup* pool_ = nullptr;  // kCapacity records on the game heap
  MarkupList freeList_;
  MarkupList attachedList_;
  MarkupList worldList_;
  bool netMirror_ = false;
};

/// The installed manager, or null.
MarkupManager* GetMarkupManager();
/// Installs the manager (null removes it).
void SetMarkupManager(MarkupManager* manager);
/// FindMarkupByDataId on the installed manager (null without one).
Markup* FindMarkupByDataId(int16_t id, uint32_t introId);

}  // namespace zyn
