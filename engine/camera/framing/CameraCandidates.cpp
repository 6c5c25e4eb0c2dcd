/*
 * Builds lists of possible cameras, then orders, shuffles and tests them in arrays the caller
 * owns. The builders leave scores unset; sorting writes both score and sort position, and the
 * reachability test sweeps to that sort position. Candidates built from instances start with it
 * zeroed, so they have to be sorted before they are tested. Sorting and shuffling both work
 * through the same member-wise swap.
 */
#include "engine/camera/framing/CameraCandidates.h"

#include <utility>

#include "engine/camera/controllers/CameraControllerFactory.h"
#include "engine/camera/CameraData.h"
#include "engine/camera/CameraGeometry.h"
#include "engine/core/random/RuntimeRand.h"

namespace zyn {

// Skipped ids leave no gap: {7, 0, 9, 0} fills slots 0 and 1 and returns 2. Slots past the count
// keep their old contents.
uint32_t BuildCameraCandidatesFromData(CameraCandidate (&out)[CameraCandidate::kBuildCount],
                                       const uint32_t (&dataIds)[CameraCandidate::kBuildCount],
                                       Instance* instance, InstanceHandle lookAtTarget,
                                       int32_t lookAtAttachId) {
  uint32_t filled = 0;
  for (uint32_t id : dataIds) {
    if (static_cast<int32_t>(id) <= 0) continue;
    CameraCandidate& candidate = out[filled++];
    // Clears the score and source a reused array may still hold.
    candidate = CameraCandidate();
    candidate.cameraData = id;
    CameraStateFromDataId(&candidate.state, id, instance, lookAtTarget, lookAtAttachId);
    candidate.sortPosition = candidate.state.position;
  }
  return filled;
}

uint32_t BuildCameraCandidatesFromInstances(CameraCandidate (&out)[CameraCandidate::kBuildCount],
                                            Instance* const (&instances)[CameraCandidate::kBuildCount],
                                            const uint32_t (&data)[CameraCandidate::kBuildCount]) {
  uint32_t filled = 0;
  for (uint32_t i = 0; i < CameraCandidate::kBuildCount; ++i) {
    if (instances[i] == nullptr) continue;
    InitCameraCandidateFromInstance(&out[filled++], instances[i], data[i]);
  }
  return filled;
}

void InitCameraCandidateFromInstance(CameraCandidate* candidate, Instance* instance, uint32_t data) {
  candidate->score = CameraCandidate::kUnscored;
  candidate->source = instance;
  candidate->cameraData = data;
  candidate->sortPosition = {};
  GetInstanceCameraState(&candidate->state, instance);
}

void SwapCameraCandidates(CameraCandidate* a, CameraCandidate* b) {
  std::swap(a->source, b->source);
  std::swap(a->state, b->state);
  std::swap(a->cameraData, b->cameraData);
  std::swap(a->score, b->score);
  std::swap(a->sortPosition, b->sortPosition);
}

uint32_t FindBestCameraCandidate(const CameraCandidate* candidates, uint32_t n) {
  uint32_t best = 0;
  for (uint32_t i = 1; i < n; ++i) {
    if (candidates[i].score < candidates[best].score) best = i;
  }
  return best;
}

void SortCameraCandidatesByDistance(const Vector3& point, CameraCandidate* candidates, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) {
    CameraCandidate& c = candidates[i];
    c.sortPosition = c.state.position;
    const float dx = c.sortPosition.x - point.x;
    const float dy = c.sortPosition.y - point.y;
    const float dz = c.sortPosition.z - point.z;
    c.score = dx * dx + dy * dy + dz * dz;
  }
  // Writing i + 1 < n keeps n = 0 out of the loop, where the unsigned n - 1 would wrap. The search
  // returns an index relative to i, hence the addition.
  for (uint32_t i = 0; i + 1 < n; ++i) {
    const uint32_t best = i + FindBestCameraCandidate(candidates + i, n - i);
    if (best != i) SwapCameraCandidates(&candidates[i], &candidates[best]);
  }
}

void ShuffleCameraCandidates(CameraCandidate* candidates, uint32_t n) {
  for (uint32_t i = 0; i + 1 < n; ++i) {
    // Draws from the slots not yet settled, the current one included: with n = 4 and i = 1, r is 0
    // to 2 and picks slot 1, 2 or 3. The unsigned cast keeps the remainder from being negative.
    const uint32_t r = static_cast<uint32_t>(RuntimeRand()) % (n - i);
    if (r > 0) SwapCameraCandidates(&candidates[i], &candidates[i + r]);
  }
}

int32_t FindFirstReachableCameraCandidate(Instance* instance, int32_t attachPoint, float radius,
                                          const CameraCandidate* candidates, uint32_t n) {
  const Vector3 from = GetInstanceAttachPoint(instance, attachPoint);
  for (uint32_t i = 0; i < n; ++i) {
    Vector3 stop;
    if (!SweepSphere(&stop, from, candidates[i].sortPosition, radius, nullptr, instance, kCameraCollisionMask)) {
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

}  // namespace zyn
