/*
 * Holds the shared call log and the recorder methods too long for the header. Recorders append to
 * one static list through Record, and TakeCalls empties it. The unit file recorder answers a
 * request by building the unit's data at once and running the completion before it returns. The
 * camera recorder can drive a real camera component back and forth, so that a cut is seen in its
 * view.
 */
#include "tests/support/RecordingLayers.h"

#include <strings.h>

#include <algorithm>
#include <utility>

#include "engine/instance/objects/ObjectRegistry.h"
#include "engine/instance/streaming/StreamingFocus.h"
#include "tools/packer/units/UnitContentsWriter.h"
#include "game/shell/startup/Benchmark.h"

namespace test {

namespace {

// The frame's pass names as the recorded component calls end.
const char* PassName(zyn::ComponentPass pass) {
  // Every text but the empty one starts with a space, so it can be appended to a component name as
  // it is.
  switch (pass) {
    case zyn::ComponentPass::kUpdate: return "";
    case zyn::ComponentPass::kSecond: return " second";
    case zyn::ComponentPass::kThird: return " third";
    case zyn::ComponentPass::kPreStep: return " pre";
    case zyn::ComponentPass::kPostStep: return " post";
    case zyn::ComponentPass::kLate: return " late";
  }
  return " ?";
}

// The id any unit has while the unit files list none, and the first listed unit's id.
constexpr int32_t kAnyUnitId = 1;
constexpr int32_t kFirstListedUnitId = 10;

}  // namespace

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

void Record(const std::string& call) { Calls().push_back(call); }

std::vector<std::string> TakeCalls() { return std::exchange(Calls(), {}); }

// Walks `calls` once, going on from the last match. Stepping past each match makes a repeated step
// need a second call: {a, b, a} holds {a, a} but not {b, b}. An empty `expected` is true.
bool HasInOrder(const std::vector<std::string>& calls, const std::vector<std::string>& expected) {
  auto at = calls.begin();
  for (const std::string& step : expected) {
    at = std::find(at, calls.end(), step);
    if (at == calls.end()) return false;
    ++at;
  }
  return true;
}

int CountOf(const std::vector<std::string>& calls, const std::string& call) {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const std::vector<std::string>& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

void ForgetOncePerProcessState() {
  zyn::ClearComponentArrays();
  zyn::ClearObjectFamilies();
  zyn::ClearNamedObjects();
  zyn::ResetBenchmark();
}

void RecordingWorld::StreamAroundFocusPoints(const zyn::StreamingFocusList& focus) {
  lastFocusCount = focus.Count();
  Record("stream focus " + std::to_string(focus.Count()));
}

void RecordingComponents::UpdateComponent(zyn::ComponentArrayBase& array, uint16_t, zyn::ComponentPass pass, float,
                                          void*) {
  std::string name = array.Name();
  // Cuts the name from "ComponentArray" on, so "DoorComponentArray" in the second pass logs "Door
  // second". The array's name must contain that word, as erase throws on npos.
  name.erase(name.find("ComponentArray"));
  Record(name + PassName(pass));
}

int32_t RecordingUnitFiles::Find(const char* name) const {
  if (names.empty()) return kAnyUnitId;
  for (size_t i = 0; i < names.size(); ++i) {
    if (strcasecmp(names[i].c_str(), name) == 0) return static_cast<int32_t>(i) + kFirstListedUnitId;
  }
  return -1;
}

void RecordingUnitFiles::RequestUnitFile(zyn::StreamUnit& slot, zyn::StreamUnit* requester,
                                         zyn::UnitFileCompletion completion) {
  packer::UnitSource unit;
  // Find gives 1 for any name while there is no list, so unlisted units are numbered by earlier
  // arrivals instead: 1, 2, 3.
  unit.unitId = names.empty() ? kAnyUnitId + static_cast<int32_t>(arrived_.size()) : Find(slot.name);
  if (unit.unitId < 0) return;  // no such file: nothing arrives
  for (size_t i = 0; i < names.size(); ++i) {
    if (strcasecmp(names[i].c_str(), slot.name) == 0) continue;
    // With names {a, b, c} a request for b links a as 10 and c as 12, the same ids Find gives
    // them.
    unit.links.push_back({names[i], static_cast<int16_t>(i + kFirstListedUnitId), 0, 0, -1});
  }
  arrived_.push_back(std::make_unique<PlacedLayout>(packer::LayOutUnitData(unit)));
  slot.unitDataSize = static_cast<uint32_t>(arrived_.back()->size());
  // The layout is already in arrived_, so the data outlives this call.
  completion(arrived_.back()->As<zyn::UnitData>(0), requester, &slot);
}

}  // namespace test

namespace test {

namespace recording_cameras {

// A dummy camera shown in a view of its own, owned by a slot no instance uses.
constexpr uint32_t kJumpView = 8;
constexpr zyn::InstanceHandle kJumpOwner = {2999, 0x5EED};
// Far enough and turned enough for the cut test at any frame step the shell gives.
constexpr float kJumpDistance = 100000.0f;

}  // namespace recording_cameras

RecordingCameras::RecordingCameras() {
  data_.kind = zyn::kCameraKindDummy;
  data_.showInView = 1;
  data_.viewKey = recording_cameras::kJumpView;
}

RecordingCameras::~RecordingCameras() {
  if (jumping_ != nullptr) zyn::CameraComponentArray::Get().DestroyComponent(recording_cameras::kJumpOwner);
}

void RecordingCameras::ApplyCameraIfActive() {
  Record("cameras");
  if (!wantsViewsBefore) return;
  if (jumping_ == nullptr) {
    jumping_ = zyn::CameraComponentArray::Get().RegisterCameraData(recording_cameras::kJumpOwner, &data_);
  }
  zyn::CameraState& shown = jumping_->baseState;
  // Each call flips both values: x goes from 0 to 100000 and back to 0, and the orientation
  // between identity and a half turn about z.
  shown.position.x = shown.position.x == 0.0f ? recording_cameras::kJumpDistance : 0.0f;
  shown.orientation = shown.orientation.w == 1.0f ? zyn::Quaternion{0.0f, 0.0f, 1.0f, 0.0f}
                                                  : zyn::Quaternion{0.0f, 0.0f, 0.0f, 1.0f};
  shown.Finalize(nullptr);
}

}  // namespace test
