#include "engine/resource/SectionDataAllocator.h"
#include "engine/script/types/ScriptRegistry.h"
#include "engine/script/execution/ScriptRunPlan.h"
#include "engine/script/execution/ScriptExec.h"
#include "engine/script/types/ScriptType.h"

namespace zyn {

// Unloads a type whose last reference went, with the unreferenced types only it kept;
// a type that a loaded type still references stays (with the types it references).
// Objects hold a reference on their type, so the types unloaded here have no objects.
class ScriptTypeUnloader {
 public:
  explicit ScriptTypeUnloader(ScriptType* released) { Mark(released); }

  void Run() {
    GatherUnreferenced();
    KeepWhatLoadedTypesReference();
    for (ScriptType* type : set_)
      if (type->unloading_) Deactivate(type);
    for (ScriptType* type : set_)
      if (type->unloading_) Destroy(type);
  }

 private:
  void Mark(ScriptType* type) {
    type->unloading_ = true;
    set_.PushBack(type);
  }

  void GatherUnreferenced() {
    for (uint32_t i = 0; i < set_.Count(); ++i) {
      ScriptType* type = set_[i];
      if (!type->verified_) continue;
      type->ForEachReferenced([&](ScriptType* referenced) {
        if (!referenced->unloading_ && referenced->GetRefCount() == 0) Mark(referenced);
      });
    }
  }

  void KeepWhatLoadedTypesReference() {
    for (ScriptType* type : set_) {
      if (!type->unloading_) continue;
      bool referencedByLoaded = false;
      for (const ScriptType* dependant : type->dependants_) referencedByLoaded = referencedByLoaded || !dependant->unloading_;
      if (referencedByLoaded) Keep(type);
    }
  }

  // Clears the mark of the type and of every marked type it references, transitively.
  static void Keep(ScriptType* type) {
    Array<ScriptType*> walk;
    walk.PushBack(type);
    while (walk.Count() != 0) {
      ScriptType* kept = walk[walk.Count() - 1];
      walk.EraseAt(walk.Count() - 1);
      if (!kept->unloading_) continue;
      kept->unloading_ = false;
      if (kept->verified_) kept->ForEachReferenced([&](ScriptType* referenced) { walk.PushBack(referenced); });
    }
  }

  static void Deactivate(ScriptType* type) {
    if (!type->verified_) return;
    GetScriptRegistry().RemoveFromPackage(type);
    type->ClearRecord();
  }

  static void Destroy(ScriptType* type) {
    type->~ScriptType();
    SectionDataAllocator().Free(type);
  }

  Array<ScriptType*> set_;
};

void ScriptType::ClearRecord() {
  ForEachReferenced([&](ScriptType* referenced) {
    Array<ScriptType*>& list = referenced->dependants_;
    for (uint32_t i = 0; i < list.Count(); ++i) {
      if (list[i] == this) {
        list.EraseAt(i);
        break;
      }
    }
  });
  View().linkState = 0;
  ScriptExec::ForgetCallSites();  // a call site may hold one of its methods
  ForgetRunPlans(*this);
  visibleMembers_.Clear();
  visibleMembersKnown_ = false;
  verified_ = false;
  nativeType_ = nullptr;
}

void ScriptType::DeleteThis() { ScriptTypeUnloader(this).Run(); }

}  // namespace zyn
