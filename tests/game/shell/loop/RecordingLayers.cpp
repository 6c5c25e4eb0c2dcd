/*
 * Holds the shared call log and switches the recorders on and off: the constructor points the
 * global layers at the members, and the destructor sets them back to null before those members are
 * destroyed.
 */
#include "tests/game/shell/loop/RecordingLayers.h"

#include <utility>

#include "engine/instance/ComponentArrays.h"
#include "engine/instance/ObjectFamilyRegistry.h"
#include "game/shell/startup/Benchmark.h"

namespace looptest {

std::vector<std::string>& Calls() {
  // Built on first use, so it exists whenever a recorder first writes to it.
  static std::vector<std::string> calls;
  return calls;
}

void Record(const std::string& call) { Calls().push_back(call); }

std::vector<std::string> TakeCalls() { return std::exchange(Calls(), {}); }

void ForgetOncePerProcessState() {
  zyn::ClearComponentArrays();
  zyn::DestroyObjectFamilyRegistry();
  zyn::ResetBenchmark();
}

RecordingLayers::RecordingLayers() {
  zyn::SetSoundLayer(&sound);
  zyn::SetWorldLayer(&world);
  zyn::ResetStreamUnits();
  zyn::SetScriptLayer(&scriptLayer);
  zyn::SetAnimationSystem(&animation);
  zyn::SetRenderGlue(&renderGlue);
  zyn::SetMultibodyClient(&multibody);
  zyn::SetAIMiddleware(&ai);
  zyn::OLAPI::Set(&online);
  // Cleared last, so that nothing recorded during installation shows up in a test's first list.
  Calls().clear();
}

RecordingLayers::~RecordingLayers() {
  zyn::SetSoundLayer(nullptr);
  zyn::SetWorldLayer(nullptr);
  zyn::ResetStreamUnits();
  zyn::SetScriptLayer(nullptr);
  zyn::SetAnimationSystem(nullptr);
  zyn::SetRenderGlue(nullptr);
  zyn::SetMultibodyClient(nullptr);
  zyn::SetAIMiddleware(nullptr);
  zyn::OLAPI::Set(nullptr);
}

}  // namespace looptest
