// The matching runs of a duplication space: all pairs or cell by cell, members to their
// cells, one object in every role it has, and the check of a duplica's need.

#include <algorithm>

#include "net/kit/core/MainLockHold.h"
#include "net/kit/time/Chrono.h"
#include "net/objects/DOFilter.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DOStore.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/builtin/SessionClock.h"
#include "net/objects/spaces/DupSpaceOperation.h"
#include "net/objects/spaces/DuplicationSpace.h"

namespace Corvane {

namespace {

// Names for the last two arguments of MatchPair, which are plain bools and easy to swap at a call.
constexpr bool kRangeTest = false;
constexpr bool kCellTest = true;
constexpr bool kOneWay = false;
constexpr bool kBothWays = true;

/// Runs `visit` on every object of the walk (none for a null walk).
template <typename Visit>
void ForEach(DuplicationSpace::Walk walk, Visit visit) {
  if (walk == nullptr) return;
  for (; !walk->IsAtEnd(); walk->Advance()) visit(*walk->GetCurrent());
}

/// Like ForEach, stopping at the first object for which `test` is true; answers whether one was.
template <typename Test>
bool Any(DuplicationSpace::Walk walk, Test test) {
  if (walk == nullptr) return false;
  for (; !walk->IsAtEnd(); walk->Advance()) {
    if (test(*walk->GetCurrent())) return true;
  }
  return false;
}

// Looks at the class filter alone and ignores whether the object is a master or a duplica, unlike
// IsObject and its siblings.
bool Accepts(DOFilter* filter, DuplicatedObject& object) { return filter != nullptr && filter->MatchesObject(&object); }

}  // namespace

DuplicationSpace::Walk DuplicationSpace::WalkRole(DOFilter* filter, uint32_t flags, uint32_t masterBit,
                                                  uint32_t duplicaBit) {
  DOStore* store = DOStore::GetInstance();
  const bool masters = (flags & masterBit) != 0;
  const bool duplicas = (flags & duplicaBit) != 0;
  if (filter == nullptr || store == nullptr || (!masters && !duplicas)) return nullptr;
  // The two bits choose the selection to walk. With the initial word 0x0B, objects have both bits
  // and walk the whole store, while observers have only 0x08 and walk the duplicas.
  Selection& selection = masters && duplicas ? store->GetAll() : masters ? store->GetMasters() : store->GetDuplicas();
  return std::make_unique<DOIterator>(&selection, filter);
}

DuplicationSpace::Walk DuplicationSpace::GetObservers(uint32_t flags) {
  return WalkRole(observers_, flags, kMasterObservers, kDuplicaObservers);
}
DuplicationSpace::Walk DuplicationSpace::GetObjects(uint32_t flags) {
  return WalkRole(objects_, flags, kMasterObjects, kDuplicaObjects);
}
DuplicationSpace::Walk DuplicationSpace::GetCells(uint32_t flags) {
  return WalkRole(cells_, flags, kMasterCells, kDuplicaCells);
}
DuplicationSpace::Walk DuplicationSpace::GetMembers() {
  return WalkRole(members_, cellMemberFlags_, kMasterMembers, kDuplicaMembers);
}

bool DuplicationSpace::OnOperation(Operation& operation) {
  const uint16_t id = operation.GetID();
  // The id test has to come before the cast below, which takes the operation for a DOOperation on
  // the strength of its id.
  if (!triggers_.onOperations || (id != kOpAddToStore && id != kOpChangeMasterStation)) return true;
  DuplicatedObject* object = static_cast<DOOperation&>(operation).GetTarget();
  // Queued even with no delay, so the matching does not run inside the callback; the job gets the
  // handle and looks the object up again.
  if (object != nullptr) ScheduleMatch(this, MatchOperation::kMatchObject, object->GetHandle(), 0);
  return true;
}

void DuplicationSpace::RefreshMembers() {
  // Read once, so that all duplicas are brought to the same instant and their positions can be
  // compared.
  const Time now = SessionClock::GetTime();
  ForEach(WalkRole(members_, kDuplicaMembers, kMasterMembers, kDuplicaMembers),
          [now](DuplicatedObject& duplica) { duplica.RefreshDataSet(nullptr, now); });
}

void DuplicationSpace::Match() {
  // MatchPair and the MatchAs methods take this hold again further in, so it must be able to nest
  // on one thread.
  MainLockHold hold;
  Chrono watch;
  watch.Start();
  // Must come before the tests, which would otherwise judge duplicas by the data of their last
  // refresh.
  if (refreshBeforeMatching_) RefreshMembers();
  if (MatchesAllPairs()) {
    MatchAllPairs();
  } else {
    MatchCells();
  }
  // Runs in both modes: a space that matches all pairs can still have cells, the default ones.
  MatchMembersToCells();
  statistics_.Record(watch.Stop());
}

void DuplicationSpace::MatchAllPairs() {
  const uint32_t flags = objectObserverFlags_;
  ForEach(GetObjects(flags), [this, flags](DuplicatedObject& object) {
    // A walk is used up by one pass, so the observers are walked anew for each object: 10 objects
    // and 4 observers make 40 calls of MatchPair.
    ForEach(GetObservers(flags),
            [this, &object](DuplicatedObject& observer) { MatchPair(object, observer, kRangeTest, kOneWay); });
  });
}

void DuplicationSpace::MatchCells() {
  for (uint32_t list = 0; list < kCellListCount; ++list) {
    cellLists_[list].clear();
    // Room comes from the largest lists of the previous run, to spare growth while cells are
    // sorted. reserve never shrinks a vector, so a smaller figure has no effect.
    cellLists_[list].reserve(cellListRoom_[list]);
  }
  CollectCellMembers();
  uint32_t largest[kCellListCount] = {};
  // Takes the cells mastered here whatever the cell/member word says, so a station pairs up the
  // contents of its own cells only. Cells mastered elsewhere are dealt with in MatchMembersToCells
  // under the initial word.
  ForEach(WalkRole(cells_, kMasterCells, kMasterCells, kDuplicaCells), [&](DuplicatedObject& cell) {
    SortCellMembers(cell);
    // The cell learns its counts before its pairs are matched.
    cell.OnCellMatch(static_cast<uint32_t>(cellLists_[kObjectsOnly].size()),
                     static_cast<uint32_t>(cellLists_[kObserversOnly].size()),
                     static_cast<uint32_t>(cellLists_[kBoth].size()));
    MatchCellLists();
    for (uint32_t list = 0; list < kCellListCount; ++list) {
      largest[list] = std::max(largest[list], static_cast<uint32_t>(cellLists_[list].size()));
    }
  });
  cellMembers_.clear();
  // A run without cells leaves the room at 0, and the next run then starts without a reservation.
  for (uint32_t list = 0; list < kCellListCount; ++list) cellListRoom_[list] = largest[list];
}

void DuplicationSpace::CollectCellMembers() {
  cellMembers_.clear();
  uint32_t runClass = 0;
  CellList runList = kObjectsOnly;
  ForEach(WalkRole(members_, kMasterMembers | kDuplicaMembers, kMasterMembers, kDuplicaMembers),
          [&](DuplicatedObject& member) {
            // Members come in handle order, so a class's members come together: one role
            // decision serves each run of them.
            const uint32_t classId = member.PeekHandle().GetClassId();
            // For members of classes 7, 7 and 9 the filters are asked twice, not three times. In
            // any other order the result would be the same, only with more filter calls.
            if (classId != runClass) {
              runClass = classId;
              const bool isObject = Accepts(objects_, member);
              const bool isObserver = Accepts(observers_, member);
              // The members filter is the union of objects and observers, so a member that is no
              // object must be an observer.
              runList = !isObject ? kObserversOnly : isObserver ? kBoth : kObjectsOnly;
            }
            cellMembers_.push_back({&member, runList});
          });
}

void DuplicationSpace::SortCellMembers(DuplicatedObject& cell) {
  for (auto& list : cellLists_) list.clear();  // emptied, keeping their room
  for (const CellMember& member : cellMembers_) {
    // A member may lie in several cells, and a pair sharing two of them is matched twice;
    // AddDuplica finds the station already held and does nothing the second time.
    if (IsInCell(*member.object, cell, kMatching)) cellLists_[member.list].push_back(member.object);
  }
}

void DuplicationSpace::MatchCellLists() {
  const std::vector<DuplicatedObject*>& objects = cellLists_[kObjectsOnly];
  const std::vector<DuplicatedObject*>& observers = cellLists_[kObserversOnly];
  const std::vector<DuplicatedObject*>& both = cellLists_[kBoth];
  // Two pure objects, or two pure observers, are never paired, since neither side would see the
  // other.
  for (DuplicatedObject* object : objects) {
    for (DuplicatedObject* observer : observers) MatchPair(*object, *observer, kRangeTest, kOneWay);
  }
  for (DuplicatedObject* object : objects) {
    for (DuplicatedObject* other : both) MatchPair(*object, *other, kRangeTest, kOneWay);
  }
  for (size_t i = 0; i < both.size(); ++i) {
    for (DuplicatedObject* observer : observers) MatchPair(*both[i], *observer, kRangeTest, kOneWay);
    // Starting at i + 1 visits a pair once and never an object with itself: A, B and C give AB, AC
    // and BC. That is three range tests when symmetric, and up to six when not, as each direction
    // is then tested by itself.
    for (size_t j = i + 1; j < both.size(); ++j) {
      if (symmetric_) {
        MatchPair(*both[i], *both[j], kRangeTest, kBothWays);
      } else {
        MatchPair(*both[i], *both[j], kRangeTest, kOneWay);
        MatchPair(*both[j], *both[i], kRangeTest, kOneWay);
      }
    }
  }
}

void DuplicationSpace::MatchMembersToCells() {
  // The member is the first argument and the cell the second, so the member is duplicated on the
  // cell's station. The initial word 0x90 selects duplica cells (0x80) and master members (0x10):
  // a station sends its own members to the stations that master the cells.
  ForEach(GetCells(cellMemberFlags_), [this](DuplicatedObject& cell) {
    ForEach(GetMembers(), [this, &cell](DuplicatedObject& member) { MatchPair(member, cell, kCellTest, kOneWay); });
  });
}

void DuplicationSpace::MatchObject(DuplicatedObject& object) {
  MainLockHold hold;
  // The tests are independent because an object can have several roles. Under the initial words a
  // master can pass as object and member, a duplica as object, observer and cell.
  if (IsObject(object, objectObserverFlags_)) MatchAsObject(object);
  if (IsObserver(object, objectObserverFlags_)) MatchAsObserver(object);
  if (IsCell(object, cellMemberFlags_)) MatchAsCell(object);
  if (IsMember(object, cellMemberFlags_)) MatchAsMember(object);
}

// Does not test the role itself: MatchObject has done so, and a job of kind kMatchAsObject comes
// here directly. The same holds for the three methods below.
void DuplicationSpace::MatchAsObject(DuplicatedObject& object) {
  MainLockHold hold;
  ForEach(GetObservers(objectObserverFlags_),
          [this, &object](DuplicatedObject& observer) { MatchPair(object, observer, kRangeTest, kOneWay); });
}

void DuplicationSpace::MatchAsObserver(DuplicatedObject& observer) {
  MainLockHold hold;
  // The walked object stays the first argument although the observer is the fixed side, because
  // MatchPair duplicates its first argument on the station of its second.
  ForEach(GetObjects(objectObserverFlags_),
          [this, &observer](DuplicatedObject& object) { MatchPair(object, observer, kRangeTest, kOneWay); });
}

void DuplicationSpace::MatchAsCell(DuplicatedObject& cell) {
  MainLockHold hold;
  ForEach(GetMembers(), [this, &cell](DuplicatedObject& member) { MatchPair(member, cell, kCellTest, kOneWay); });
}

void DuplicationSpace::MatchAsMember(DuplicatedObject& member) {
  MainLockHold hold;
  ForEach(GetCells(cellMemberFlags_),
          [this, &member](DuplicatedObject& cell) { MatchPair(member, cell, kCellTest, kOneWay); });
}

bool DuplicationSpace::IsDuplicaStillNeeded(DuplicatedObject& object) {
  MainLockHold hold;
  // The question only makes sense for a duplica; a master gets false, which must not be read as
  // leave to drop it.
  if (!object.IsADuplica()) return false;
  if (refreshBeforeMatching_) object.RefreshDataSet(nullptr, SessionClock::GetTime());
  // Asks for observers mastered here, whatever the space's word says, since a duplica on this
  // station serves local observers. With the initial word the matching runs look at the opposite
  // kind, the remote ones. The walk ends at the first observer in range.
  if (Accepts(objects_, object) &&
      Any(GetObservers(kMasterObservers),
          [this, &object](DuplicatedObject& observer) { return IsInRange(object, observer, kCheckingNeed); })) {
    return true;
  }
  // Reached only when no local observer needs the duplica: a cell mastered here that contains it
  // is then reason enough to keep it.
  return Accepts(members_, object) &&
         Any(GetCells(kMasterCells), [this, &object](DuplicatedObject& cell) { return IsInCell(object, cell, kCheckingNeed); });
}

}  // namespace Corvane
