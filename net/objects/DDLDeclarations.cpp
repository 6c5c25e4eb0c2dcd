#include "net/objects/DDLDeclarations.h"

#include "net/kit/objects/WellKnownDOHandle.h"
#include "net/objects/CoreClasses.h"
#include "net/objects/DOClass.h"

namespace Corvane {

namespace {

struct DeclarationsList {
  DDLDeclarations* head = nullptr;
  uint32_t nextClassId = DOClass::kFirstClassId;
  uint32_t firstUserClassId = 0;
};

DeclarationsList& List() {
  static DeclarationsList list;
  return list;
}

template <class ClassObject>
void Build(uint32_t classId) {
  DOClass* c = new ClassObject(classId);
  c->RegisterUpdateProtocols(0);
}

}  // namespace

void DDLDeclarations::Link() {
  if (linked_) return;
  linked_ = true;
  next_ = List().head;
  List().head = this;
}

void DDLDeclarations::InitAll() {
  for (DDLDeclarations* d = List().head; d != nullptr; d = d->next_) {
    if (d->initCount_++ != 0) continue;
    d->Init();
    if (d->core_ != 0) List().firstUserClassId = List().nextClassId;
  }
}

void DDLDeclarations::ReleaseAll() {
  for (DDLDeclarations* d = List().head; d != nullptr; d = d->next_) --d->initCount_;
}

void DDLDeclarations::ResetAll() {
  for (DDLDeclarations* d = List().head; d != nullptr;) {
    DDLDeclarations* next = d->next_;
    d->linked_ = false;
    d->initCount_ = 0;
    d->next_ = nullptr;
    d = next;
  }
  List() = DeclarationsList();
}

void DDLDeclarations::RestartClassIDs() {
  List().nextClassId = DOClass::kFirstClassId;
  List().firstUserClassId = 0;
}

uint32_t DDLDeclarations::GetNextClassID() { return List().nextClassId; }

void DDLDeclarations::AdvanceClassID(uint32_t count) { List().nextClassId += count; }

uint32_t DDLDeclarations::GetFirstUserClassID() { return List().firstUserClassId; }

void DOCoreDDLDeclarations::Init() {
  // Built in this order, each with its place after the counter.
  enum : uint32_t { kRootDO, kStation, kSession, kIDGenerator, kPromotionReferee, kCoreClassCount };
  uint32_t base = GetNextClassID();
  Build<_DOC_IDGenerator>(base + kIDGenerator);
  Build<_DOC_PromotionReferee>(base + kPromotionReferee);
  Build<_DOC_RootDO>(base + kRootDO);
  Build<_DOC_Session>(base + kSession);
  Build<_DOC_Station>(base + kStation);
  AdvanceClassID(kCoreClassCount);
  PromotionRefereeEntry().Register(base + kPromotionReferee);
  SessionEntry().Register(base + kSession);
}

WellKnownDOHandle& DOCoreDDLDeclarations::PromotionRefereeEntry() {
  static WellKnownDOHandle entry;
  return entry;
}

WellKnownDOHandle& DOCoreDDLDeclarations::SessionEntry() {
  static WellKnownDOHandle entry;
  return entry;
}

}  // namespace Corvane
