/*
 * Manages the life of a script type and answers questions about its record. Create allocates the
 * object and a zeroed record separately, and Load verifies the filled record, then enters the type
 * into its package and the link queue. Until Load accepts the record, the simple accessors answer
 * 0 or null instead of reading it. Lookups walk from the type through its bases, so the most
 * derived match wins.
 */
#include "engine/script/types/ScriptType.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "engine/core/FatalError.h"
#include "engine/core/containers/HashTable.h"
#include "engine/core/log/Log.h"
#include "engine/resource/SectionDataAllocator.h"
#include "engine/script/types/NativeScriptType.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptRegistry.h"
#include "engine/script/types/ScriptTypeVerifier.h"

namespace zyn {

namespace {

// Every type alive: a type word of loaded data is followed only when it names one.
HashSet<const ScriptType*>& LiveTypes() {
  // Allocated once and never destroyed, so types that die during program exit can still take
  // themselves out of the set.
  static auto* types = new HashSet<const ScriptType*>();
  return *types;
}

}  // namespace

ScriptType* ScriptType::Create(uint32_t recordSize) {
  Allocator& memory = SectionDataAllocator();
  // An empty record still gets one byte, so that the type has a block of its own to free.
  auto* record = static_cast<uint8_t*>(memory.Alloc(recordSize != 0 ? recordSize : 1, kMemMisc));
  memset(record, 0, recordSize);
  auto* type = new (memory.Alloc(sizeof(ScriptType), kMemMisc)) ScriptType(record, recordSize);
  type->AddRef();
  return type;
}

bool ScriptType::IsLive(const ScriptType* type) { return type != nullptr && LiveTypes().Contains(type); }

ScriptType::ScriptType(uint8_t* record, uint32_t recordSize) : record_(record), recordSize_(recordSize) {
  LiveTypes().Insert(this);
}

ScriptType::~ScriptType() {
  // The queue and the live set hold plain pointers, so the type must leave both before its memory
  // goes.
  ScriptSystem::RemovePending(this);
  LiveTypes().Remove(this);
  SectionDataAllocator().Free(record_);
}

uint16_t ScriptType::NameSymbol() const { return verified_ ? View().nameSymbol : 0; }
uint16_t ScriptType::PackageSymbol() const { return verified_ ? View().packageSymbol : 0; }
uint16_t ScriptType::LinkState() const { return verified_ ? View().linkState : 0; }
bool ScriptType::IsNativeValueType() const { return verified_ && (View().flags & TypeRecord::kNativeValueType) != 0; }
ScriptType* ScriptType::BaseType() const {
  ScriptType* base = verified_ ? View().base.Get() : nullptr;
  // A base that was refused or cleared counts as absent. Walks along the bases therefore stop
  // before reading an unverified record.
  return base != nullptr && base->verified_ ? base : nullptr;
}

void ScriptType::Load() {
  uint32_t version = 0;
  // A record too short to hold a version counts as version 0.
  if (recordSize_ >= sizeof(version)) memcpy(&version, record_, sizeof(version));
  if (version != kRecordVersion) FatalError("Invalid script type version; try rebuilding resources\n");
  // Loading an accepted type again must not reset its link state or queue it a second time.
  if (verified_) return;
  if (const char* fault = VerifyTypeRecord(*this, VerifyStage::kLoad)) {
    Log("Script type of section %u refused: %s", id_, fault);
    return;
  }
  // Set before the type is entered anywhere, because its name, package and base accessors answer 0
  // or null until then.
  verified_ = true;
  TypeRecord& record = View();
  record.owner = this;
  // Overwrites whatever the section's bytes held, so only linking can mark the type as linked.
  record.linkState = 0;
  ForEachReferenced([&](ScriptType* referenced) {
    for (const ScriptType* dependant : referenced->dependants_)
      if (dependant == this) return;
    referenced->dependants_.PushBack(this);
  });
  GetScriptRegistry().AddToPackage(this);
  ScriptSystem::AddPending(this);
}

SymbolPair ScriptType::GetName() const {
  SymbolPair pair;
  if (!verified_) {
    char text[32];
    // Only the low 32 bits of the address are printed, so the text takes at most 21 characters and
    // fits the buffer.
    snprintf(text, sizeof text, "NotLoaded(0x%x)", static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this)));
    Symbol::FromName(pair.first, text, true);
    return pair;
  }
  pair.first = Symbol(View().nameSymbol);
  pair.second = Symbol(View().secondName);
  return pair;
}

bool ScriptType::IsA(uint16_t nameSymbol) const {
  for (const ScriptType* type = this; type != nullptr; type = type->BaseType())
    if (type->NameSymbol() == nameSymbol) return true;
  return false;
}

bool ScriptType::IsA(uint16_t packageSymbol, uint16_t nameSymbol) const {
  for (const ScriptType* type = this; type != nullptr; type = type->BaseType())
    if (type->NameSymbol() == nameSymbol && type->PackageSymbol() == packageSymbol) return true;
  return false;
}

bool ScriptType::IsFromSection(uint32_t sectionId) const {
  for (const ScriptType* type = this; type != nullptr; type = type->BaseType())
    if (type->id_ == sectionId) return true;
  return false;
}

MethodRecord* ScriptType::FindMethod(uint16_t nameSymbol) const {
  // Reads the record of this type without checking it, so call it only on a verified type;
  // BaseType guards the rest of the walk. The result points into the record and is good only while
  // that record is kept.
  for (const ScriptType* type = this; type != nullptr; type = type->BaseType()) {
    const TypeRecord& record = type->View();
    for (uint32_t i = 0; i < record.methodIndex.Count(); ++i)
      if (record.methodIndex[i].nameSymbol == nameSymbol) return &record.methods[record.methodIndex[i].position];
  }
  return nullptr;
}

MethodRecord* ScriptType::StateHandler(uint32_t state, uint32_t handler) const {
  if (!verified_ || handler >= View().stateHandlers.Count()) return nullptr;
  // A row is a 16-bit count followed directly by 32-bit method words. These can be unaligned,
  // hence the memcpy calls. With a count of 3, state 2 reads the word at byte 2 + 2 * 4 = 10,
  // while state 5 falls back to entry 0 at byte 2. A row therefore needs at least one entry.
  const uint8_t* row = View().stateHandlers[handler].Get();
  uint16_t count;
  memcpy(&count, row, sizeof count);
  const uint32_t entry = state < count ? state : 0;
  uint32_t word;
  memcpy(&word, row + sizeof count + entry * sizeof word, sizeof word);
  return Ptr32<MethodRecord>::FromWord(word).Get();
}

const MemberIndexEntry* ScriptType::FindMemberBySymbol(uint16_t nameSymbol) const {
  for (const ScriptType* type = this; type != nullptr; type = type->BaseType()) {
    const TypeRecord& record = type->View();
    for (uint32_t i = 0; i < record.memberIndex.Count(); ++i)
      if (record.memberIndex[i].nameSymbol == nameSymbol) return &record.memberIndex[i];
  }
  return nullptr;
}

const MemberDescriptor* ScriptType::FindMemberByName(const char* name) const {
  if (name == nullptr) return nullptr;
  for (const ScriptType* type = this; type != nullptr; type = type->BaseType()) {
    const TypeRecord& record = type->View();
    for (uint32_t i = 0; i < record.memberIndex.Count(); ++i) {
      const MemberIndexEntry& entry = record.memberIndex[i];
      // A name word of 0 means the entry has no text to compare.
      if (entry.name.Word() != 0 && strcasecmp(entry.name.Get(), name) == 0) return &record.members[entry.memberIndex];
    }
  }
  return nullptr;
}

const Array<const MemberDescriptor*>& ScriptType::VisibleMembers() const {
  if (visibleMembersKnown_) return visibleMembers_;
  visibleMembers_.Clear();
  for (const ScriptType* type = this; type != nullptr; type = type->BaseType()) {
    const CountedArray<MemberDescriptor>& members = type->View().members;
    for (uint32_t i = 0; i < members.Count(); ++i) {
      const MemberDescriptor& member = members[i];
      bool shadowed = false;
      // Offsets decide, not names. If a type has a member at 16 and its base has members at 8 and
      // 16, the list holds the type's 16 and the base's 8. The scan covers the whole list for each
      // member, which is why the result is cached.
      for (const MemberDescriptor* earlier : visibleMembers_) shadowed = shadowed || earlier->offset == member.offset;
      if (!shadowed) visibleMembers_.PushBack(&member);
    }
  }
  visibleMembersKnown_ = true;
  return visibleMembers_;
}

ScriptObject* ScriptType::CreateObject(const InitialValueTable* initialValues) {
  // Linking binds the descriptor, so creating an object before that ends the program.
  if (nativeType_ == nullptr) FatalError("Script type %u has no native type to create an object with\n", id_);
  ScriptObject* object = nativeType_->CreateObject(this);
  if (object == nullptr) return nullptr;
  // Values go in before the object is told that its members are initialised. Init is left to the
  // caller.
  object->InitMembers(initialValues);
  object->ForwardMembersInitialised();
  return object;
}

}  // namespace zyn
