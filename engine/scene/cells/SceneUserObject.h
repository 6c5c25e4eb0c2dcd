#pragma once
// An object that game code attaches to a cell group or a cell, shared by a use count: each
// holder adds a use, and when the last one lets go the object's OnUnused runs (typically it
// deletes itself). Holders take the new object before they let the old one go, so handing
// a holder the object it already holds keeps it.
//
//   group->SetUserData(record);    // one use more
//   group->SetUserData(nullptr);   // the record's last use gone: OnUnused

#include <cstdint>

namespace zyn {

class SceneUserObject {
 public:
  void AddUse() { ++uses_; }
  void ReleaseUse() {
    if (uses_ != 0 && --uses_ == 0) OnUnused();
  }
  uint16_t GetUseCount() const { return uses_; }

  /// Makes `held` hold `next` (or nothing), with the uses that go with it.
  static void Exchange(SceneUserObject*& held, SceneUserObject* next) {
    if (next != nullptr) next->AddUse();
    SceneUserObject* previous = held;
    held = next;
    if (previous != nullptr) previous->ReleaseUse();
  }

 protected:
  SceneUserObject() = default;
  virtual ~SceneUserObject() = default;
  /// The last use went.
  virtual void OnUnused() = 0;

 private:
  uint16_t uses_ = 0;
};

}  // namespace zyn
