#include "engine/script/execution/ScriptRunNesting.h"

namespace zyn {
namespace {
uint32_t g_nesting = 0;  // main thread only
}  // namespace

uint32_t GetScriptRunNesting() { return g_nesting; }

ScopedScriptRun::ScopedScriptRun() { ++g_nesting; }

ScopedScriptRun::~ScopedScriptRun() { --g_nesting; }

}  // namespace zyn
