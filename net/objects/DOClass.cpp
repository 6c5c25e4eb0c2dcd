#include "net/objects/DOClass.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "net/kit/errors/LastError.h"
#include "net/objects/IDGenerator.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DOStore.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/ObjectErrors.h"

namespace Corvane {

namespace {

struct ClassTable {
  DOClass** entries = nullptr;
  uint32_t size = 0;
};

ClassTable& Table() {
  static ClassTable table;
  return table;
}

void Register(uint32_t classId, DOClass* object) {
  ClassTable& table = Table();
  if (classId >= table.size) {
    uint32_t size = table.size;
    while (classId >= size) size += DOClass::kTableStep;
    auto** grown = new DOClass*[size]();
    if (table.size != 0) std::memcpy(grown, table.entries, table.size * sizeof(DOClass*));
    delete[] table.entries;
    table.entries = grown;
    table.size = size;
  }
  table.entries[classId] = object;
}

constexpr const char16_t* kInvalidDataSetName = u"Invalid dataset index";

}  // namespace

DOClass::DOClass(uint32_t classId) : classId_(classId) { Register(classId, this); }

DOClass::~DOClass() {
  ClassTable& table = Table();
  if (classId_ < table.size && table.entries[classId_] == this) table.entries[classId_] = nullptr;
}

bool DOClass::SurvivesMasterFault(DuplicatedObject& object) { return object.SurvivesMasterFault(); }

bool DOClass::MigratesOnLocalLeave(DuplicatedObject& object, uint32_t flag) { return object.MigratesOnLocalLeave(flag); }

void DOClass::Trace(DuplicatedObject& object, uint32_t flags) { object.Trace(flags); }

bool DOClass::UpdateDataSets(DuplicatedObject&, DataSet* dataset, Time) {
  if (dataset == nullptr) return true;
  SignalErrorCode(kErrorUnknownDataSet);
  return false;
}

bool DOClass::RefreshDataSets(DuplicatedObject&, DataSet* dataset, Time) {
  if (dataset == nullptr) return true;
  SignalErrorCode(kErrorUnknownDataSet);
  return false;
}

bool DOClass::IsAKindOf(uint32_t classId) const { return classId == DuplicatedObject::kAnyClassId; }

const char16_t* DOClass::GetDataSetName(uint8_t) const { return kInvalidDataSetName; }

void DOClass::DispatchRMCCall(CallMethodOperation& call) { call.SetResult(0x80060007u); }

bool DOClass::GenerateObjectID(uint32_t* id, uint32_t timeoutMs) {
  // Objects made while the kit starts, before the class's generator exists, take
  // sequential ids; the generator's range begins after them.
  DOStore* store = DOStore::GetInstance();
  while (nextSequentialId_ != kSequentialRetired) {
    bool generatorExists =
        store != nullptr && store->Find(DOHandle::Make(kIDGeneratorClassId, classId_)) != nullptr;
    if (generatorExists) {
      nextSequentialId_ = kSequentialRetired;
      break;
    }
    *id = nextSequentialId_++;
    return true;
  }
  IDGenerator* generator = IDGenerator::Find(classId_);
  if (generator != nullptr && generator->GenerateID(id, timeoutMs)) return true;
  SignalErrorCode(kErrorNoObjectId);
  return false;
}

DataSetDescriptor& DOClass::AddDataSetDescriptor(uint8_t index) {
  if (index >= descriptors_.size()) descriptors_.resize(size_t{index} + 1);
  descriptors_[index] = std::make_unique<DataSetDescriptor>();
  return *descriptors_[index];
}

DOClass* DOClass::FromClassID(uint32_t classId) {
  ClassTable& table = Table();
  return classId < table.size ? table.entries[classId] : nullptr;
}

uint32_t DOClass::GetTableSize() { return Table().size; }

uint32_t DOClass::GetHighestClassID() {
  ClassTable& table = Table();
  for (uint32_t i = table.size; i > 0; --i) {
    if (table.entries[i - 1] != nullptr) return i - 1;
  }
  return 0;
}

void DOClass::DeleteAll() {
  ClassTable& table = Table();
  for (uint32_t i = 0; i < table.size; ++i) {
    if (table.entries[i] != nullptr) table.entries[i]->RegisterUpdateProtocols(1);
  }
  for (uint32_t i = 0; i < table.size; ++i) delete table.entries[i];
  delete[] table.entries;
  table = ClassTable();
}

const char16_t* DOClass::GetClassName(DOHandle handle) {
  DOClass* c = FromClassID(handle.GetClassId());
  return c != nullptr ? c->GetClassName() : kInvalidClassName;
}

const char16_t* DOClass::GetDataSetName(DOHandle handle, uint8_t index) {
  DOClass* c = FromClassID(handle.GetClassId());
  return c != nullptr ? c->GetDataSetName(index) : kInvalidClassName;
}

bool DOClass::IsAKindOf(DOHandle handle, uint32_t classId) {
  DOClass* c = FromClassID(handle.GetClassId());
  return c != nullptr && c->IsAKindOf(classId);
}

std::u16string DOClass::FormatHandle(DOHandle handle) {
  char hex[16];
  std::snprintf(hex, sizeof(hex), "%x", handle.GetValue());
  std::u16string text = GetClassName(handle);
  text += u' ';
  for (const char* c = hex; *c != 0; ++c) text += static_cast<char16_t>(*c);
  return text;
}

}  // namespace Corvane
