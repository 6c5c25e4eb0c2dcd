#pragma once
// Checks the code of every script method of a type at linking, before the code is prepared,
// so that the interpreter can trust it: instructions and their extra words lie inside the
// code; branch and fork targets land on instructions; each instruction is reached with one
// stack depth, within the method's stack size, and nothing stays on the stack across a
// suspension; local and member offsets stay inside their blocks; extra words name listed
// types, struct types of the record and live method records; named calls resolve from the
// declaring type (a base-class start excepted); a function never suspends.
//
//   if (const char* fault = zyn::VerifyTypeCode(type)) { ...log, refuse the type... }
//
// Preparing the code then writes into the high half of each named call's extra word the
// number of stack words (arguments and result address) it was verified with; the
// interpreter drops that many words instead of calling a method found at run time whose
// signature takes another number.

#include <cstdint>

#include "engine/script/ScriptRecords.h"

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

/// The stack words a call of `method` consumes besides its receiver: its arguments and,
/// when it has a result, the result address.
inline uint32_t CallWords(const MethodRecord& method) {
  const SignatureRecord& signature = *method.signature;
  return signature.arguments.Count() + (signature.result.Kind() != ValueKind::kVoid ? 1 : 0);
}

}  // namespace zyn
