/*
 * Calls a script method by name with raw argument words and hands back its one-word result; the
 * text helper owns a script-heap copy freed in its destructor, so it must outlive the call that is
 * given its word.
 */
#include "game/actiongraph/nodes/instance/ObjectScriptCalls.h"

#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/types/ScriptRecords.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/values/ScriptObject.h"

namespace zyn::nodes {

uint32_t CallObjectScript(ScriptObject& object, const char* name, uint32_t count, const uint32_t* arguments) {
  Symbol symbol;
  Symbol::FromName(symbol, name, false);  // a name no script uses has no symbol
  if (symbol.Id() == 0 || object.Type() == nullptr || object.Members() == nullptr) return 0;
  const MethodRecord* method = object.Type()->FindMethod(symbol.Id());
  if (method == nullptr) return 0;
  auto* result = static_cast<uint32_t*>(ScriptAlloc(sizeof(uint32_t)));
  // No result block means no call; the caller cannot tell this 0 from a method that ran and gave
  // 0.
  if (result == nullptr) return 0;
  *result = 0;
  object.CallMethod(method, count, arguments, result);
  const uint32_t word = *result;
  ScriptFree(result);
  return word;
}

ScriptText::ScriptText(const char* text) {
  const size_t length = text != nullptr ? strlen(text) : 0;
  // The extra byte is the terminator's, so null or empty text still asks for one byte.
  copy_ = static_cast<char*>(ScriptAlloc(length + 1));
  if (copy_ == nullptr) return;
  if (length != 0) memcpy(copy_, text, length);
  copy_[length] = '\0';
}

ScriptText::~ScriptText() {
  if (copy_ != nullptr) ScriptFree(copy_);
}

uint32_t ScriptText::Word() const { return Ptr32<char>(copy_).Word(); }

}  // namespace zyn::nodes
