#pragma once
// Checks a relocated type record before anything reads it: every array, text and record
// lies inside the section, offsets stay inside the block that holds them, type words name
// live, verified types the record lists as referenced, state tables agree with the state
// count, look-up entries name existing positions, and the code words that linking
// rewrites are sound. It runs at Load and again at linking, when the whole batch is in. Code is otherwise only bounded here; the interpreter checks it.
//
//   if (const char* fault = zyn::VerifyTypeRecord(type, zyn::VerifyStage::kLoad)) { ...log, refuse... }

namespace zyn {

class ScriptType;

/// When the check runs: at Load the types a record references may still be loading with it;
/// at linking they must have been accepted, and native values have their bound sizes.
enum class VerifyStage { kLoad, kLink };

/// Null when the record of `type` is sound, else what is wrong (a constant text).
const char* VerifyTypeRecord(const ScriptType& type, VerifyStage stage);


}  // namespace zyn
