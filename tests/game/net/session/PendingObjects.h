#pragma once
// Replicated objects for the manager's tests: a NetObject class of the tests' own whose
// objects keep their set-up to the test (they are queued by hand) and write their
// initialisation and per-frame steps into a journal, with a priority and an event mask the
// test sets.
//
//   PendingClass& pending = PendingClass::Make();      // after the kit's start
//   PendingObject* o = pending.Publish(7, journal);    // a published master, not initialised
//   manager.QueuePendingObject(o);

#include <cstdint>
#include <string>
#include <vector>

#include "game/net/objects/NetObject.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOClassTemplate.h"
#include "net/objects/DOCore.h"
#include "net/objects/DuplicatedObject.h"

namespace session_test {

class PendingObject : public zyn::NetObject {
 public:
  void OnSetUp() override {}
  void Initialize() override {
    if (journal != nullptr) journal->push_back("init " + std::to_string(priority));
    if (!holdInitialisation) NetObject::Initialize();
  }
  int8_t GetInitPriority() override { return priority; }
  uint32_t GetEventMask() override { return mask; }
  void PreUpdate() override {
    if (journal != nullptr) journal->push_back("pre " + std::to_string(PeekHandle().GetObjectId()));
  }
  void PostUpdate() override {
    if (journal != nullptr) journal->push_back("post " + std::to_string(PeekHandle().GetObjectId()));
  }

  std::vector<std::string>* journal = nullptr;
  int8_t priority = 0;
  uint32_t mask = 0;
  /// The initialisation runs but the object is not initialised after it.
  bool holdInitialisation = false;
};

/// The class object, a kind of NetObject, at the first free id. Made while the kit runs: its
/// teardown deletes it with every other class.
class PendingClass final : public Corvane::DOClassTemplate<PendingObject, Corvane::_DOC_NetObject> {
 public:
  static PendingClass& Make() { return *new PendingClass; }
  const char16_t* GetClassName() const override { return u"PendingObject"; }


  /// A published master of the local station with the priority.
  PendingObject* Publish(uint32_t objectId, std::vector<std::string>& journal, int8_t priority = 0) {
    auto* object = static_cast<PendingObject*>(
        Corvane::DuplicatedObject::CreateWithID(Corvane::DOCore::GetLocalStation(), GetClassID(), objectId));
    if (object == nullptr) return nullptr;
    object->journal = &journal;
    object->priority = priority;
    object->Publish(0);
    return object;
  }

 private:
  PendingClass() : DOClassTemplate(Corvane::DOClass::GetTableSize()) {}
};

}  // namespace session_test
