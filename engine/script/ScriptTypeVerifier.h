#pragma once
// Checks a relocated type record before anything reads it: every array, text and record
// lies inside the section, offsets stay inside the block that holds them, type words name
// live, verified types the record lists as referenced, state tables agree with the state
// count, look-up entries name existing positions, and the code words that linking
// rewrites are sound. Code is otherwise only bounded here; the interpreter checks it.
//
//   if (const char* fault = zyn::VerifyTypeRecord(type)) { ...log fault, refuse... }

namespace zyn {

class ScriptType;

/// Null when the record of `type` is sound, else what is wrong (a constant text).
const char* VerifyTypeRecord(const ScriptType& type);


}  // namespace zyn
