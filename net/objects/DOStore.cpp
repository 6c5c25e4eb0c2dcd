/*
 * Tracks the store in force through a global that construction sets and destruction restores, so
 * nested stores must be destroyed in reverse order of construction.
 */
#include "net/objects/DOStore.h"

#include "net/kit/core/MainLockHold.h"
#include "net/objects/DuplicatedObject.h"

namespace Corvane {

namespace {
DOStore* gStore = nullptr;
}

DOStore::DOStore() : previous_(gStore) { gStore = this; }

DOStore::~DOStore() { gStore = previous_; }

DOStore* DOStore::GetInstance() { return gStore; }

void DOStore::RemoveFromStore(DuplicatedObject& object) {
  RemoveFrom(all_, object);
  RemoveFrom(masters_, object);
  RemoveFrom(duplicas_, object);
}

void DOStore::RemoveFrom(Selection& selection, DuplicatedObject& object) { selection.RemoveIfMember(object); }

}  // namespace Corvane
