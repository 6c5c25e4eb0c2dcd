#pragma once
// Markups: the authored and instance-carried markers the player and NPCs use for
// traversal and cover. The engine keeps them in its markup manager and leaves the
// game-specific decisions to a subclass, which it tells of every add, removal and move.
//
//   zyn::SetMarkupManager(gameManager);          // the object-model set-up
//   zyn::AddMarkup(&markup);                      // kept; -> OnMarkupAdded
//   zyn::MoveMarkup(&markup);  zyn::RemoveMarkup(&markup);
//
//   zyn::Markup* carried = manager->NewMarkup();  // from the manager's pool; null when full
//   manager->Add(carried);  ...  manager->Remove(carried);   // back to the pool
//
// The least slice: the spatial structure keeps each markup's world box, without a search.

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
struct CollisionBoxHits;
struct IntroPlacement;
struct StreamUnit;

/// A bounds block: kind, then min and max.
struct MarkupBounds {
  uint32_t kind = 0;
  Vector4 min = {};
  Vector4 max = {};
};

/// The data block that the creation operations write.
struct CarriedMarkupData {
  uint32_t creationFlags = 0;
  uint16_t introId = 0;  // the owning instance's intro id
  float position[3] = {};
  float negHalfExtents[3] = {};
  float halfExtents[3] = {};
  MarkupBounds* bounds = nullptr;
};

/// What a rope markup's renderable is drawn from.
struct RopeData {
  uint8_t levelStart = 0;  // 1: the rope joins the AI world's level links at level start
  float slack = 0.0f;
  float radius = 0.0f;
};

struct Markup {
  static constexpr uint32_t kInvalidBit = 0x80000000u;

  /// The active flag.
  bool IsActive() const { return active; }
  /// Writes the segment's two points; false when the segment does not exist.
  bool GetSegment(uint32_t segment, Vector3* first, Vector3* second) const;
  /// The markup's own direction: from its first point to its second (zero with fewer).
  Vector3 GetDirection() const;
  /// The last point's index (one less than the point count; 0 with no points).
  uint32_t GetSegmentCount() const { return pointCount > 0 ? pointCount - 1 : 0; }
  /// Point i in the world, through the markup's own transform when it carries one. An
  /// index past the last point is reported and answered with the last point; with no
  /// points the answer is the origin.
  Vector3 GetWorldPoint(uint32_t index) const;

  Markup* next = nullptr;  // the manager's free-list link while the record is not in use
  uint32_t typeWord = 0;   // type bits; kInvalidBit marks an invalid markup
  uint32_t stateWord = 0;
  bool active = true;
  uint8_t singlePoint = 0;  // 1: a single-point markup is valid
  uint32_t pointCount = 0;  // the shape data's points
  const Vector3* points = nullptr;
  const Matrix* transform = nullptr;  // its own transform, when it carries one
  Instance* owner = nullptr;
  CarriedMarkupData* data = nullptr;
  const RopeData* ropeData = nullptr;  // from the owner record or the data block
  StreamUnit* streamUnit = nullptr;    // the unit it belongs to, null for none
  Markup** link = nullptr;             // its carrier's pointer to it, cleared when it goes
  Vector3 worldMin = {};               // its spatial entry: the world-aligned box
  Vector3 worldMax = {};
};

/// The engine's markup manager base. Pure operations are the game's to decide; the
/// others answer 0 or do nothing.
class MarkupManager {
 public:
  /// Markups the pool holds; it never grows.
  static constexpr uint32_t kCapacity = 3000;

  MarkupManager();
  /// Clears the carriers' links of the markups still kept; frees the pool.
  virtual ~MarkupManager();
  MarkupManager(const MarkupManager&) = delete;
  MarkupManager& operator=(const MarkupManager&) = delete;

  /// A fresh markup from the pool, or null when all of them are in use (nothing is made).
  Markup* NewMarkup();
  /// Pool markups not in use.
  uint32_t GetFreeMarkupCount() const { return freeCount_; }
  /// Pool record `index` (in use or not), or null when the index is not below kCapacity.
  Markup* GetMarkup(uint32_t index) const { return index < kCapacity ? &pool_[index] : nullptr; }
  /// The record's place in the pool, its identity to the volume tree and the network;
  /// kCapacity for a markup that is not a pool record.
  uint32_t GetPoolIndex(const Markup* markup) const;
  /// Keeps the markup and tells the subclass; a markup kept already is left alone.
  void Add(Markup* markup);
  /// Tells the subclass, forgets the markup and clears its carrier's link; a pool markup
  /// goes back to the pool. A markup not kept is left alone.
  void Remove(Markup* markup);
  /// The first kept markup that the instance owns, or null.
  Markup* FindMarkupOf(const Instance* owner) const;
  /// Markups kept.
  uint32_t GetMarkupCount() const { return markups_.Count(); }
  /// Sets the markup's spatial entry to the box centre +- extents.
  static void UpdateSpatialEntry(Markup* markup, const Vector3& centre, const Vector3& extents);

  virtual bool IsMarkupKindA(const Markup& markup) = 0;
  virtual bool IsMarkupKindB(const Markup& markup) = 0;
  virtual void GetMarkupNormal(Vector3* out, const Markup& markup, uint32_t segment) = 0;
  virtual int ReleasePlayerMarkupHolds() { return 0; }
  virtual Markup* GetPlayerMarkup(Instance* instance) = 0;
  virtual void ValidateMarkup(Markup& markup) = 0;
  virtual int UpdateInstanceMarkup(Instance* /*instance*/) { return 0; }
  virtual uint32_t QueryMarkupVolume(const MarkupBounds& volume, const IntroPlacement& placement,
                                     CollisionBoxHits* out, bool withOffset, bool withRotation) = 0;
  virtual uint32_t GetTypeBit(uint32_t type) = 0;
  virtual uint32_t GetTypeClass(uint32_t type) = 0;
  virtual int OnMarkupAdded(Markup* /*markup*/) { return 0; }
  virtual int OnMarkupRemoved(Markup* /*markup*/) { return 0; }
  virtual void CreateInstanceMarkup(Instance* /*instance*/, Markup** /*outLink*/, uint32_t /*flags*/) {}
  virtual void CreatePlayerMarkup(Instance* /*instance*/, Markup** /*outLink*/, uint32_t /*flags*/) {}
  virtual int OnMarkupMoved(Markup* /*markup*/) { return 0; }

  /// The per-frame update of the in-game frame: counts the frame and lets the markup volume
  /// index take in the moves queued since the last one.
  void UpdateFrame();
  uint32_t frameUpdates = 0;

 private:
  uint32_t IndexOf(const Markup* markup) const;

  Markup* pool_ = nullptr;  // kCapacity records on the game heap, made with the manager
  Markup* freeList_ = nullptr;
  uint32_t freeCount_ = 0;
  Array<Markup*> markups_;
};

/// The installed manager, or null.
MarkupManager* GetMarkupManager();
/// Installs the manager (null removes it).
void SetMarkupManager(MarkupManager* manager);
/// The installed manager's Add.
void AddMarkup(Markup* markup);
/// Tells the installed manager a markup moved.
void MoveMarkup(Markup* markup);
/// The installed manager's Remove.
void RemoveMarkup(Markup* markup);

}  // namespace zyn
