// Camera choice among candidates (NtCamera natives 8-11): the candidates, in argument order,
// are tried shuffled or nearest first; without the test the first one is taken, with it the
// first that a sphere swept from the subject's point reaches without a hit.

#include "engine/camera/framing/CameraCandidates.h"
#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/controllers/ICameraController.h"
#include "engine/instance/Instance.h"
#include "engine/script/execution/ScriptWordChecks.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "game/shell/scripts/natives/NtCameraThunks.h"

namespace zyn {

namespace {

constexpr uint32_t kCandidates = CameraCandidate::kBuildCount;

// Natives 8 and 9: subject, point, radius, four candidate objects, test.
enum ObjectArgument : uint32_t { kObjectSubject = 0, kObjectPoint = 1, kObjectRadius = 2, kObjectFirst = 3, kObjectTest = 7 };
// Natives 10 and 11: subject, other, point, option, radius, four camera data ids, test.
enum DataArgument : uint32_t {
  kDataSubject = 0, kDataOther = 1, kDataPoint = 2, kDataOption = 3, kDataRadius = 4, kDataFirst = 5, kDataTest = 9
};

// Orders the candidates and picks one: the first, or with `test` the first one reachable
// from the subject's point; -1 when none is.
int32_t Pick(CameraCandidate* candidates, uint32_t count, bool shuffle, const Vector3& from, Instance* subject,
             int32_t point, float radius, bool test) {
  if (shuffle) ShuffleCameraCandidates(candidates, count);
  else SortCameraCandidatesByDistance(from, candidates, count);
  if (!test) return 0;
  // The sweeps end at each candidate's camera position, shuffled or sorted.
  for (uint32_t i = 0; i < count; ++i) candidates[i].sortPosition = candidates[i].state.position;
  return FindFirstReachableCameraCandidate(subject, point, radius, candidates, count);
}

template <bool shuffle>
void ChooseObject(uint32_t n, const uint32_t* a, void* result) {
  const auto* subject = ObjectOf<NsInstance>(WordArgument(n, a, kObjectSubject));
  Instance* subjectInstance = subject != nullptr ? subject->GetInstance() : nullptr;
  const bool test = BoolArgument(n, a, kObjectTest);
  ScriptObject* chosen = nullptr;
  if (subject != nullptr && (subjectInstance != nullptr || !test)) {
    ScriptObject* objects[kCandidates] = {};
    Instance* instances[kCandidates] = {};
    const uint32_t noData[kCandidates] = {};
    for (uint32_t i = 0; i < kCandidates; ++i) {
      auto* object = ObjectOf<NsInstance>(WordArgument(n, a, kObjectFirst + i));
      objects[i] = object;
      instances[i] = object != nullptr ? object->GetInstance() : nullptr;
    }
    CameraCandidate candidates[kCandidates];
    const uint32_t count = BuildCameraCandidatesFromInstances(candidates, instances, noData);
    const Vector3 from = subjectInstance != nullptr ? subjectInstance->position : Vector3{};
    const int32_t pick = count != 0 ? Pick(candidates, count, shuffle, from, subjectInstance,
                                           IntArgument(n, a, kObjectPoint), FloatArgument(n, a, kObjectRadius), test)
                                    : -1;
    for (uint32_t i = 0; pick >= 0 && i < kCandidates && chosen == nullptr; ++i)
      if (instances[i] == candidates[pick].source) chosen = objects[i];
  }
  StoreMarkedObjectResult(result, chosen);
}

// Where the subject's camera is: its active controller's camera when it has a camera
// component, else the subject itself.
Vector3 CameraPositionOf(const Instance& subject) {
  CameraComponent* component = CameraComponentArray::Get().FindOrCreate(subject.handle, false);
  const ICameraController* active = component != nullptr ? component->GetActiveController() : nullptr;
  return active != nullptr && active->state != nullptr ? active->state->position : subject.position;
}

template <bool shuffle>
void ChooseData(uint32_t n, const uint32_t* a, void* result) {
  Instance* subject = InstanceOfObjectWord(WordArgument(n, a, kDataSubject));
  int32_t chosen = 0;
  if (subject != nullptr) {
    const Instance* other = InstanceOfObjectWord(WordArgument(n, a, kDataOther));
    uint32_t ids[kCandidates];
    for (uint32_t i = 0; i < kCandidates; ++i) ids[i] = WordArgument(n, a, kDataFirst + i);
    CameraCandidate candidates[kCandidates];
    const uint32_t count = BuildCameraCandidatesFromData(candidates, ids, subject,
                                                         other != nullptr ? other->handle : InstanceHandle{0, 0},
                                                         IntArgument(n, a, kDataOption));
    const Vector3 from = shuffle ? Vector3{} : CameraPositionOf(*subject);
    const int32_t pick = count != 0 ? Pick(candidates, count, shuffle, from, subject, IntArgument(n, a, kDataPoint),
                                           FloatArgument(n, a, kDataRadius), BoolArgument(n, a, kDataTest))
                                    : -1;
    if (pick >= 0) chosen = static_cast<int32_t>(candidates[pick].cameraData);
  }
  StoreIntResult(result, chosen);
}

}  // namespace

void ChooseCameraObjectShuffled(void*, uint32_t n, const uint32_t* a, void* result) { ChooseObject<true>(n, a, result); }
void ChooseCameraObjectNearest(void*, uint32_t n, const uint32_t* a, void* result) { ChooseObject<false>(n, a, result); }
void ChooseCameraDataShuffled(void*, uint32_t n, const uint32_t* a, void* result) { ChooseData<true>(n, a, result); }
void ChooseCameraDataNearest(void*, uint32_t n, const uint32_t* a, void* result) { ChooseData<false>(n, a, result); }

}  // namespace zyn
