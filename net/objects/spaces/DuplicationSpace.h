#pragma once
// A rule that decides, for pairs of duplicated objects, whether one must be duplicated on
// the station of the other. A space sorts objects into four roles by class: objects (to be
// seen), observers (that see: their station receives duplicas), cells and members (placed
// in cells). Each role has a filter built from the classes that name the space in their
// declarations, and a word of flags saying whether masters, duplicas or both of a role
// count here.
//
//   class RangeSpace : public Corvane::DuplicationSpace {
//     bool IsInRange(DuplicatedObject& object, DuplicatedObject& observer, uint32_t) override;
//     ...
//   };
//   space.Acquire();                          // the role filters are built
//   space.MatchPair(object, observer, false, false);
//
// Matching runs on the thread that dispatches the kit, under its main lock; the filters are
// built, released and tested under the instance lock.

#include <cstdint>

#include "net/objects/spaces/MatchOperationTriggers.h"

namespace Corvane {

class DOFilter;
class DuplicatedObject;

class DuplicationSpace {
 public:
  /// The roles a class declares itself in (its class object's GetDuplicationSpaces).
  static constexpr uint32_t kRoleObject = 1;
  static constexpr uint32_t kRoleObserver = 2;
  static constexpr uint32_t kRoleCell = 4;
  /// Bits of the object/observer word.
  static constexpr uint32_t kMasterObjects = 0x01;
  static constexpr uint32_t kDuplicaObjects = 0x02;
  static constexpr uint32_t kMasterObservers = 0x04;
  static constexpr uint32_t kDuplicaObservers = 0x08;
  /// Bits of the cell/member word.
  static constexpr uint32_t kMasterMembers = 0x10;
  static constexpr uint32_t kDuplicaMembers = 0x20;
  static constexpr uint32_t kMasterCells = 0x40;
  static constexpr uint32_t kDuplicaCells = 0x80;
  /// What the words start as: objects of both kinds and observers that are duplicas
  /// (remote stations); members that are masters and cells mastered elsewhere.
  static constexpr uint32_t kInitialObjectObserverFlags = 0x0B;
  static constexpr uint32_t kInitialCellMemberFlags = 0x90;

  DuplicationSpace() = default;
  virtual ~DuplicationSpace();
  DuplicationSpace(const DuplicationSpace&) = delete;
  DuplicationSpace& operator=(const DuplicationSpace&) = delete;

  virtual const char16_t* GetName() const = 0;
  /// Whether every object is matched against every observer (no cells).
  virtual bool MatchesAllPairs() { return false; }
  /// The range and cell tests; `flag` is 0 when a pair is matched and 1 when a duplica's
  /// need is checked.
  virtual bool IsInRange(DuplicatedObject& object, DuplicatedObject& observer, uint32_t flag) = 0;
  virtual bool IsInCell(DuplicatedObject& member, DuplicatedObject& cell, uint32_t flag) = 0;

  /// The first use builds the four role filters from the registered classes; the last
  /// release lets them go.
  void Acquire();
  void Release();
  uint32_t GetUseCount() const { return useCount_; }

  /// Role tests: false without the role's filter or when the object's kind (master or
  /// duplica here) has no bit in `flags`.
  bool IsObject(DuplicatedObject& object, uint32_t flags) const;
  bool IsObserver(DuplicatedObject& object, uint32_t flags) const;
  bool IsCell(DuplicatedObject& object, uint32_t flags) const;
  bool IsMember(DuplicatedObject& object, uint32_t flags) const;

  /// When `a` is in range of `b` (or, with `cellTest`, lies in cell `b`), `a` is duplicated
  /// on `b`'s station, and with `bothWays` `b` on `a`'s as well. Nothing for one object,
  /// two objects of one station, or an object whose station is not known.
  void MatchPair(DuplicatedObject& a, DuplicatedObject& b, bool cellTest, bool bothWays);
  /// `object` on the station: a duplica asks its master (once per station), a master adds
  /// the station to its duplication set unless it holds it already.
  static void AddDuplica(DuplicatedObject& object, DuplicatedObject& station);
  /// The station an object stands for or lives on: a station object itself, else its
  /// master's station object; null when not known.
  static DuplicatedObject* StationOf(DuplicatedObject& object);

  uint32_t GetID() const { return id_; }
  void SetID(uint32_t id) { id_ = id; }
  MatchOperationTriggers& GetTriggers() { return triggers_; }
  uint32_t GetObjectObserverFlags() const { return objectObserverFlags_; }
  void SetObjectObserverFlags(uint32_t flags) { objectObserverFlags_ = flags; }
  uint32_t GetCellMemberFlags() const { return cellMemberFlags_; }
  void SetCellMemberFlags(uint32_t flags) { cellMemberFlags_ = flags; }
  void SetSymmetric(bool symmetric) { symmetric_ = symmetric; }
  bool IsSymmetric() const { return symmetric_; }

 protected:
  /// A role filter: the classes that declare the space in the role, one IsA filter each
  /// (none already covered), OR-ed together; null when no class does.
  DOFilter* BuildRoleFilter(uint32_t role);
  static bool Tests(DOFilter* filter, DuplicatedObject& object, uint32_t flags, uint32_t masterBit,
                    uint32_t duplicaBit);

  DOFilter* cells_ = nullptr;
  DOFilter* objects_ = nullptr;
  DOFilter* observers_ = nullptr;
  DOFilter* members_ = nullptr;

 private:
  void ReleaseFilters();

  uint32_t id_ = 0;
  uint32_t useCount_ = 0;
  MatchOperationTriggers triggers_;
  uint32_t objectObserverFlags_ = kInitialObjectObserverFlags;
  uint32_t cellMemberFlags_ = kInitialCellMemberFlags;
  bool symmetric_ = false;
};

}  // namespace Corvane
