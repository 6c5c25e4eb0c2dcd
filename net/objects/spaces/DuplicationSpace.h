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
//   space.AssignID();                         // before the table registers it
//   space.Acquire();                          // the role filters are built
//   space.Match();                            // every object against the observers, or cell by cell
//
// Matching runs on the thread that dispatches the kit, under its main lock; the filters are
// built, released and tested under the instance lock. Every space joins a process-wide
// list when made, which the duplication-space table registers from.

#include <cstdint>
#include <memory>
#include <vector>

#include "net/objects/DOIterator.h"
#include "net/objects/spaces/MatchOperationTriggers.h"
#include "net/objects/spaces/MatchStatistics.h"

namespace Corvane {

class DOFilter;
class DuplicatedObject;
class DupSpaceOperation;
class Operation;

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
  /// The flag of the range and cell tests.
  static constexpr uint32_t kMatching = 0;
  static constexpr uint32_t kCheckingNeed = 1;
  /// The room each role list of the cell match starts with.
  static constexpr uint32_t kInitialCellListRoom = 100;

  /// A walk of one role's objects; null when the role is empty or no kind is asked for.
  using Walk = std::unique_ptr<DOIterator>;

  /// Joins the head of the process-wide list.
  DuplicationSpace();
  /// Leaves the list, so that a space made for a while leaves nothing dangling.
  virtual ~DuplicationSpace();
  DuplicationSpace(const DuplicationSpace&) = delete;
  DuplicationSpace& operator=(const DuplicationSpace&) = delete;

  /// The first space of the process-wide list (the latest made) and the next one.
  static DuplicationSpace* GetFirst();
  DuplicationSpace* GetNext() const { return next_; }
  /// Ids come from one process-wide counter: the space takes it and the counter moves on.
  uint32_t AssignID();
  /// The next id becomes 1 again (the extension is being made).
  static void ResetIDCounter();

  virtual const char16_t* GetName() const = 0;
  /// Whether every object is matched against every observer (no cells).
  virtual bool MatchesAllPairs() { return false; }
  /// The observers (objects) of the kinds `flags` asks for: the masters, duplicas or all
  /// of the store, through the role's filter.
  virtual Walk GetObservers(uint32_t flags);
  virtual Walk GetObjects(uint32_t flags);
  /// An operation ran: on AddToStore and ChangeMasterStation its object is matched soon,
  /// when the space is matched on operations.
  virtual bool OnOperation(Operation& operation);
  virtual void OnMatchBegin(DupSpaceOperation& /*operation*/) {}
  virtual void OnMatchEnd(DupSpaceOperation& /*operation*/) {}
  /// The range and cell tests; `flag` is kMatching when a pair is matched and
  /// kCheckingNeed when a duplica's need is checked.
  virtual bool IsInRange(DuplicatedObject& object, DuplicatedObject& observer, uint32_t flag) = 0;
  virtual bool IsInCell(DuplicatedObject& member, DuplicatedObject& cell, uint32_t flag) = 0;
  /// The session was created on this station.
  virtual void OnSessionCreated() = 0;
  /// Whether a duplica here is still in range of an observer, or in a cell, mastered here.
  virtual bool IsDuplicaStillNeeded(DuplicatedObject& object);
  /// Whether the space holds the object by a rule of its own (none by default).
  virtual bool IsInSpace(DuplicatedObject& /*object*/) { return false; }

  /// The cells of the kinds `flags` asks for, and the members of the kinds the space's
  /// cell/member word asks for.
  Walk GetCells(uint32_t flags);
  Walk GetMembers();

  /// One run: refresh the members' duplicas, match every pair or cell by cell, then
  /// duplicate each member on the station of the cell it lies in.
  void Match();
  /// Every role the object has, matched against the other side of it.
  void MatchObject(DuplicatedObject& object);
  void MatchAsObject(DuplicatedObject& object);
  void MatchAsObserver(DuplicatedObject& observer);
  void MatchAsCell(DuplicatedObject& cell);
  void MatchAsMember(DuplicatedObject& member);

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
  void SetRefreshBeforeMatching(bool refresh) { refreshBeforeMatching_ = refresh; }
  bool RefreshesBeforeMatching() const { return refreshBeforeMatching_; }
  const MatchStatistics& GetStatistics() const { return statistics_; }
  /// The room the cell match's lists (objects, observers, both) are given next run.
  uint32_t GetCellListRoom(uint32_t list) const { return cellListRoom_[list]; }

 protected:
  /// A role filter: the classes that declare the space in the role, one IsA filter each
  /// (none already covered), OR-ed together; null when no class does.
  DOFilter* BuildRoleFilter(uint32_t role);
  static bool Tests(DOFilter* filter, DuplicatedObject& object, uint32_t flags, uint32_t masterBit,
                    uint32_t duplicaBit);
  /// The walk of a role: the masters, the duplicas or all of the store by the two bits.
  static Walk WalkRole(DOFilter* filter, uint32_t flags, uint32_t masterBit, uint32_t duplicaBit);
  /// Every duplica of the members brought to the session time.
  void RefreshMembers();

  DOFilter* cells_ = nullptr;
  DOFilter* objects_ = nullptr;
  DOFilter* observers_ = nullptr;
  DOFilter* members_ = nullptr;

 private:
  /// The lists of the cell match, by role.
  enum CellList : uint32_t { kObjectsOnly = 0, kObserversOnly = 1, kBoth = 2, kCellListCount = 3 };

  void ReleaseFilters();
  void MatchAllPairs();
  void MatchCells();
  /// The members of this run, each with the list its role puts it in: walked once for
  /// every cell of the run (the run changes duplication sets only, never the store).
  void CollectCellMembers();
  /// Sorts the members lying in the cell into the three lists.
  void SortCellMembers(DuplicatedObject& cell);
  void MatchCellLists();
  void MatchMembersToCells();

  DuplicationSpace* next_ = nullptr;
  uint32_t id_ = 0;
  uint32_t useCount_ = 0;
  MatchOperationTriggers triggers_;
  uint32_t objectObserverFlags_ = kInitialObjectObserverFlags;
  uint32_t cellMemberFlags_ = kInitialCellMemberFlags;
  bool symmetric_ = false;
  bool refreshBeforeMatching_ = true;
  uint32_t cellListRoom_[kCellListCount] = {kInitialCellListRoom, kInitialCellListRoom, kInitialCellListRoom};
  struct CellMember {
    DuplicatedObject* object;
    CellList list;
  };
  std::vector<CellMember> cellMembers_;
  std::vector<DuplicatedObject*> cellLists_[kCellListCount];
  MatchStatistics statistics_;
};

}  // namespace Corvane
