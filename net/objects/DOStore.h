#pragma once
// The store of the duplicated objects this station knows: every object, and the masters
// and duplicas among them. It holds no references: an object leaves it at its last release.
// One store exists at a time; references resolve handles through it.
//
//   Corvane::DOStore store;                  // DOStore::GetInstance() == &store
//   DuplicatedObject* o = store.Find(handle);

#include "net/objects/Selection.h"

namespace Corvane {

class DOStore {
 public:
  DOStore();
  ~DOStore();
  DOStore(const DOStore&) = delete;
  DOStore& operator=(const DOStore&) = delete;

  /// The store in force, or null.
  static DOStore* GetInstance();

  /// False when an object with that handle is in the store already.
  bool Add(DuplicatedObject& object) { return all_.Add(object); }
  /// In the all-selection or in the masters selection.
  bool IsInStore(DOHandle handle) const { return all_.Contains(handle) || masters_.Contains(handle); }
  /// Removes the object from every selection of the store that holds it.
  void RemoveFromStore(DuplicatedObject& object);
  /// Removes the object from the selection when it is the member for its handle (another
  /// object with the same handle stays).
  static void RemoveFrom(Selection& selection, DuplicatedObject& object);
  DuplicatedObject* Find(DOHandle handle) const { return all_.Find(handle); }

  Selection& GetAll() { return all_; }
  Selection& GetMasters() { return masters_; }
  Selection& GetDuplicas() { return duplicas_; }

 private:
  Selection all_{Selection::kHoldsNoReferences};
  Selection masters_{Selection::kHoldsNoReferences};
  Selection duplicas_{Selection::kHoldsNoReferences};
  DOStore* previous_;
};

}  // namespace Corvane
