/*
 * Keeps live tree links on a doubly linked list and unused records on a free list, both threaded
 * through the same pooled blocks. AddTreeLink takes a free record, growing the pool when there is
 * none, and appends it. The removal functions hand a predicate to RemoveLinksWhere, which detaches
 * and destroys the receivers of matching links and then drops the blocks if nothing is live.
 * SetTreeLinkValue walks the live list and writes to the receivers. All of it shares one static
 * pool without locking.
 */
#include "engine/world/imf/ImfTreeLinks.h"

#include <new>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitRuntime.h"
#include "engine/world/imf/ImfObjectDrawable.h"
#include "engine/world/imf/ImfRecords.h"

namespace zyn {
namespace {

struct TreeLink {
  TreeLink* prev = nullptr;
  TreeLink* next = nullptr;
  // Copied from the unit when the link is added, -1 without a unit. Setting values and removing by
  // key compare this id, while removal by unit compares the pointers.
  int32_t unitId = -1;
  uint32_t key = 0;
  ImfTreeLinkListener* listener = nullptr;
  ImfTreeLinkReceiver* receiver = nullptr;
  const StreamUnit* unit = nullptr;
  const StreamUnit* otherUnit = nullptr;
  uint32_t value = 0;
};

struct LinkBlock {
  LinkBlock* next = nullptr;
  TreeLink links[kImfTreeLinkBlock];
};

struct LinkPool {
  LinkBlock* blocks = nullptr;
  uint32_t blockCount = 0;
  TreeLink* free = nullptr;  // chained through next
  TreeLink* first = nullptr;  // live links in arrival order
  TreeLink* last = nullptr;
  uint32_t liveCount = 0;
  bool failBlocks = false;
};

LinkPool& Pool() {
  static LinkPool pool;
  return pool;
}

// Puts all records of a new block on the free list; on failure the pool is left as it was.
bool GrowPool(LinkPool& pool) {
  LinkBlock* block = pool.failBlocks ? nullptr : new (std::nothrow) LinkBlock;
  if (block == nullptr) return false;
  block->next = pool.blocks;
  pool.blocks = block;
  ++pool.blockCount;
  for (TreeLink& link : block->links) {
    link.next = pool.free;
    pool.free = &link;
  }
  return true;
}

// Blocks go only all together, since a live link may lie in any of them. The free list points into
// the blocks, so it is cleared with them.
void FreePoolWhenEmpty(LinkPool& pool) {
  if (pool.liveCount != 0) return;
  while (pool.blocks != nullptr) {
    LinkBlock* next = pool.blocks->next;
    delete pool.blocks;
    pool.blocks = next;
  }
  pool.blockCount = 0;
  pool.free = nullptr;
}

void RemoveLink(LinkPool& pool, TreeLink* link) {
  (link->prev != nullptr ? link->prev->next : pool.first) = link->next;
  (link->next != nullptr ? link->next->prev : pool.last) = link->prev;
  --pool.liveCount;
  if (link->listener != nullptr && link->receiver != nullptr) link->listener->Detach(*link->receiver);
  delete link->receiver;
  *link = TreeLink{};
  link->next = pool.free;
  pool.free = link;
}

template <class Predicate>
void RemoveLinksWhere(Predicate matches) {
  LinkPool& pool = Pool();
  for (TreeLink* link = pool.first; link != nullptr;) {
    // Read before RemoveLink, which rethreads the record's next into the free list.
    TreeLink* next = link->next;
    if (matches(*link)) RemoveLink(pool, link);
    link = next;
  }
  FreePoolWhenEmpty(pool);
}

class ImfTreeProcessListener final : public IIMFTreeProcessListener {
 public:
  bool AddTreeLink(StreamUnit* unit, uint32_t key, StreamUnit* otherUnit, ImfTreeLinkListener* listener,
                   ImfTreeLinkReceiver* receiver, uint32_t value) override {
    LinkPool& pool = Pool();
    // A pool that cannot grow refuses the link: nothing would hold the receiver.
    if (pool.free == nullptr && !GrowPool(pool)) {
      delete receiver;
      return false;
    }
    TreeLink* link = pool.free;
    pool.free = link->next;
    *link = TreeLink{nullptr, nullptr, unit != nullptr ? unit->unitId : -1, key, listener, receiver, unit, otherUnit,
                     value};
    link->prev = pool.last;
    (pool.last != nullptr ? pool.last->next : pool.first) = link;
    pool.last = link;
    ++pool.liveCount;
    return true;
  }

  void CreateNodeDrawable(UnitImfRecord& node, StreamUnit& unit) override { CreateImfObjectDrawable(node, unit); }
};

// The drawables and collision lists the runtime marks as made, of records not ready.
void ReleaseMadeImfObjects(StreamUnit& unit) {
  UnitRuntime* runtime = unit.runtime;
  const UnitContents* contents = unit.unitData != nullptr ? unit.unitData->contents.Get() : nullptr;
  if (runtime == nullptr || contents == nullptr || contents->imfs == nullptr) return;
  for (uint32_t i = 0; i < contents->imfCount; ++i) {
    UnitImfRecord* record = contents->imfs.Get()[i].Get();
    if (record == nullptr || UnitRuntime::TestBit(runtime->imfReady, i)) continue;
    if (UnitRuntime::TestBit(runtime->imfKind2, i)) ReleaseImfObjectDrawable(*record, unit);
    if (UnitRuntime::TestBit(runtime->imfHasCollision, i)) ReleaseImfCollision(*record, *runtime);
  }
}

}  // namespace

IIMFTreeProcessListener* GetImfTreeProcessListener() {
  static ImfTreeProcessListener listener;
  return &listener;
}

void SetTreeLinkValue(const StreamUnit& unit, uint32_t key, uint32_t value) {
  for (TreeLink* link = Pool().first; link != nullptr; link = link->next)
    if (link->unitId == unit.unitId && link->key == key && link->receiver != nullptr) link->receiver->SetValue(value);
}

void RemoveTreeLinksOfListener(const ImfTreeLinkListener* listener) {
  RemoveLinksWhere([listener](const TreeLink& link) { return link.listener == listener; });
}

void RemoveTreeLinksOfUnit(StreamUnit& unit, ImfTreeLinkListener* const* listeners, uint32_t count) {
  ReleaseMadeImfObjects(unit);
  RemoveLinksWhere([&unit](const TreeLink& link) { return link.unit == &unit || link.otherUnit == &unit; });
  // Once a pass has emptied the pool, its first link is null and the remaining passes walk
  // nothing.
  for (uint32_t i = 0; i < count && listeners != nullptr; ++i) RemoveTreeLinksOfListener(listeners[i]);
}

void RemoveTreeLinksOfKey(const StreamUnit& unit, uint32_t key) {
  RemoveLinksWhere([&unit, key](const TreeLink& link) { return link.unitId == unit.unitId && link.key == key; });
}

uint32_t ImfTreeLinkCount() { return Pool().liveCount; }
uint32_t ImfTreeLinkBlockCount() { return Pool().blockCount; }
// The flag is read only when the pool has to grow, so adding still succeeds while free records
// remain: with one block and 5 live links, 123 more fit before a link is refused.
void FailImfTreeLinkBlocks(bool fail) { Pool().failBlocks = fail; }

}  // namespace zyn
