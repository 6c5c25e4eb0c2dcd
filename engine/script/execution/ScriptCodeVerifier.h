#pragma once
// Checks the code of every script method of a type at linking, before the code is prepared,
// so that the interpreter can trust it: instructions and their extra words lie inside the
// code; branch and fork targets land on instructions; each instruction is reached with one
// stack depth, within the method's stack size, and nothing stays on the stack across a
// suspension; local and member offsets stay inside their blocks; extra words name listed
// types, struct types of the record and live method records; named calls resolve from the
// declaring type (a base-class start excepted); a function never suspends and a method with
// a result never forks. Beyond the shape of the code it follows what each stack value is
// (ScriptCodeValues.h): every store lands on a slot of its own kind, every address is taken
// inside a block and stays inside the value it was taken from, element indices are checked
// against their array, and calls get addresses of their parameters' and result's types.
//
//   if (const char* fault = zyn::VerifyTypeCode(type, &place)) { ...log, refuse the type... }
//
// Preparing the code then writes into the high half of each named call's extra word the
// signature shape it was verified with (ScriptSignatureShape.h); the interpreter calls a
// method found at run time only when it has that shape, and otherwise drops the shape's
// stack words.

#include <cstdint>

#include "engine/script/types/ScriptRecords.h"

namespace zyn {

class ScriptType;

/// Where verified code went wrong: the method's position and the instruction's word.
struct CodeFaultPlace {
  uint32_t method = 0;
  uint32_t word = 0;
};

/// Null when every script method of `type` is sound, else what is wrong (a constant text)
/// and, when asked, where.
const char* VerifyTypeCode(const ScriptType& type, CodeFaultPlace* place = nullptr);

/// The method record a listed-native word names: the method at its position of the live,
/// verified type at its index of the record's referenced types (that type in `owner`); null
/// when there is no such type or method.
const MethodRecord* ListedNativeRecord(const TypeRecord& record, uint32_t word, const ScriptType** owner);

/// The stack words a call of `method` consumes besides its receiver: its arguments and,
/// when it has a result, the result address.
inline uint32_t CallWords(const MethodRecord& method) {
  const SignatureRecord& signature = *method.signature;
  return signature.arguments.Count() + (signature.result.Kind() != ValueKind::kVoid ? 1 : 0);
}

}  // namespace zyn
