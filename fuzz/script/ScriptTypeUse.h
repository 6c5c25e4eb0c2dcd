#pragma once
// What the script fuzz targets do with the types a load accepted (every look-up a type
// answers, an object made, its members read and collected), and the assembly source of their
// seed, which has every kind of record.

#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/gc/GarbageCollector.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptRegistry.h"
#include "engine/script/types/ScriptType.h"

namespace fuzz {

// Every record a type has, each kind of value and initial value, states and code.
inline constexpr const char* kScriptSeedSource = R"(
type fzbase 5001
  package fzpack "fuzz/base"
  nativevalue
end
type fzroot 5002
  package fzpack "fuzz/root"
  member int count 4 = 3
  method Touch native
    arg int value 4
    result int
  endmethod
end
type fzclass 5003
  package fzpack "fuzz/class"
  base 5002
  membersize 96
  state idle
  state busy entry Busy
  handler Busy Touch
  struct pair size 12
    field string name 0 = "pair"
    field array<int> list 4 = {2: 7}
    field object@5003 next 8
  endstruct
  member float ratio 8 = 0.5
  member string title 12 = "seed"
  member int[4] four 16 = {1: 1, 3: 3}
  member map<string> names 32 = {"a": "x", "b": "y"}
  member struct:pair best 36 = {name: "best"}
  member object@5002 other 48 = new@5002
  member native@5001:fzbase value 52 = record(1, 2)
  member structref:pair holder 56
  member array<struct:pair> pairs 60 = {0: {name: "inner"}}
  attach 5001 52
  method Busy
    local int counter 4 = 1
    self
    member.w 32
    lit "a"
    map.w
    drop
    native map.Find
    store.native @5001
    cast @5003
    new @5002
    call Touch
  loop:
    jump loop
    ret
  endmethod
  method Touch
    arg int value 4
    result int
    ret
  endmethod
end
)";


// Every look-up a type answers, with names taken from its own record.
inline void AskLookUps(zyn::ScriptType& type) {
  const zyn::TypeRecord& record = type.View();
  type.IsA(record.nameSymbol);
  type.IsA(record.packageSymbol, record.nameSymbol);
  type.IsFromSection(type.Id() + 1);
  for (uint32_t i = 0; i < record.methodIndex.Count(); ++i) type.FindMethod(record.methodIndex[i].nameSymbol);
  for (uint32_t i = 0; i < record.memberIndex.Count(); ++i) {
    type.FindMemberBySymbol(record.memberIndex[i].nameSymbol);
    type.FindMemberByName(record.memberIndex[i].name.Get());
  }
  for (uint32_t row = 0; row <= record.stateHandlers.Count(); ++row)
    for (uint32_t state = 0; state < 3; ++state) type.StateHandler(state, row);
  zyn::GetScriptRegistry().FindType(record.packageSymbol, record.nameSymbol);
}

inline void MakeObject(zyn::ScriptType& type) {
  if (!type.IsLinked() || type.IsNativeValueType()) return;
  zyn::ScriptObject* object = type.CreateObject();
  if (object == nullptr) return;
  zyn::GCObjectRef held(object);
  object->Init();
  const zyn::TypeRecord& record = type.View();
  for (uint32_t i = 0; i < record.memberIndex.Count(); ++i) {
    zyn::ScriptTaggedValue value = object->GetMemberValue(record.memberIndex[i].name.Get());
    zyn::ScriptFree(value.text);
  }
  zyn::GetGarbageCollector().FullCollect();  // the held object is traced through its members
}

}  // namespace fuzz
