#pragma once
// The dynamic points: squad-marker records that live outside the stream units' AI data (the
// corpse manager's records around its corpses), registered under a dynamic id. A squad holds
// one as a hold point through its reservation's dynamic id (ResolveSquadMarker), reads its
// frame and radius like any squad marker's, and never claims it: a registered point carries
// the marker flag kRegistered, which also marks it as needing no claim. The point's owner takes
// it back when a squad's hold runs out.
//
//   zyn::GetMarkerRegistry().Register(corpseId, record, &corpseManager);
//   if (zyn::SquadMarker* point = zyn::GetMarkerRegistry().Find(id)) ...
//   zyn::GetMarkerRegistry().Unregister(corpseId);

#include <cstdint>

#include "engine/instance/units/UnitAiData.h"

namespace zyn {

/// Whoever registered a point: asked to take it back.
class DynamicPointOwner {
 public:
  virtual ~DynamicPointOwner() = default;
  /// Removes the point from every watcher's list; with `checkAge` a point noticed less than a
  /// quarter second ago is kept. True when it was removed.
  virtual bool RemovePoint(const SquadMarker& point, bool checkAge) = 0;
  /// Flags the point in every watcher's list.
  virtual void FlagPoint(const SquadMarker& point) = 0;
};

class MarkerRegistry {
 public:
  static constexpr uint32_t kMostPoints = 64;

  /// Lists the point under `dynamicId` (non-zero, not yet listed) and marks it registered;
  /// false when the id is 0 or taken, or the registry is full.
  bool Register(int32_t dynamicId, SquadMarker& point, DynamicPointOwner* owner);
  /// Drops the id's point (clearing its registered mark); nothing for an unknown id.
  void Unregister(int32_t dynamicId);
  /// The point listed under the id, else null (always null for 0).
  SquadMarker* Find(int32_t dynamicId) const;
  /// The id a listed point is registered under, else 0.
  int32_t IdOf(const SquadMarker* point) const;
  /// A squad's hold on the point ran out: its owner removes it (with the age check) and,
  /// when that removes nothing, flags it. Nothing for a point that is not listed.
  void ReturnPoint(const SquadMarker& point);

  uint32_t Count() const { return count_; }
  int32_t IdAt(uint32_t i) const { return entries_[i].id; }
  SquadMarker* PointAt(uint32_t i) const { return entries_[i].point; }
  /// Forgets every point (a level reset).
  void Clear();

 private:
  struct Entry {
    int32_t id = 0;
    SquadMarker* point = nullptr;
    DynamicPointOwner* owner = nullptr;
  };
  int32_t IndexOf(int32_t dynamicId) const;

  Entry entries_[kMostPoints] = {};
  uint32_t count_ = 0;
};

/// The game's one registry.
MarkerRegistry& GetMarkerRegistry();

}  // namespace zyn
