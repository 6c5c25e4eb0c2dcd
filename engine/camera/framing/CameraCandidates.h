#pragma once
// Camera candidates: the building blocks with which scripts choose among cameras (made from
// camera data or from instances' cameras), sort them by distance, shuffle them, and find the
// first one the player could reach.
//
//   zyn::CameraCandidate candidates[4];
//   uint32_t n = zyn::BuildCameraCandidatesFromData(candidates, ids, player);
//   zyn::SortCameraCandidatesByDistance(player->position, candidates, n);
//   int32_t pick = zyn::FindFirstReachableCameraCandidate(player, bone, 20.0f, candidates, n);

#include <cstdint>

#include "engine/camera/CameraState.h"
#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

struct CameraCandidate {
  /// The score of a candidate nothing has scored yet.
  static constexpr float kUnscored = 9999999.0f;
  /// The most candidates the builders fill.
  static constexpr uint32_t kBuildCount = 4;

  Instance* source = nullptr;  ///< null for a candidate made from camera data
  CameraState state;           ///< its position is the candidate's position
  uint32_t cameraData = 0;     ///< the camera data id, or the data given with the instance
  float score = kUnscored;
  Vector3 sortPosition = {};
};

/// Fills up to four candidates from the positive camera data ids, in order, each with the
/// state its data gives for the instance (looking at the target's attach point when the
/// target is valid); the count filled.
uint32_t BuildCameraCandidatesFromData(CameraCandidate (&out)[CameraCandidate::kBuildCount],
                                       const uint32_t (&dataIds)[CameraCandidate::kBuildCount],
                                       Instance* instance, InstanceHandle lookAtTarget = {},
                                       int32_t lookAtAttachId = 0);
/// Fills up to four candidates from the given instances' cameras, in order; the count filled.
uint32_t BuildCameraCandidatesFromInstances(CameraCandidate (&out)[CameraCandidate::kBuildCount],
                                            Instance* const (&instances)[CameraCandidate::kBuildCount],
                                            const uint32_t (&data)[CameraCandidate::kBuildCount]);
/// Score 9999999, source and data stored, sort position cleared, the instance's camera state.
void InitCameraCandidateFromInstance(CameraCandidate* candidate, Instance* instance, uint32_t data);
/// Exchanges two candidates member by member.
void SwapCameraCandidates(CameraCandidate* a, CameraCandidate* b);
/// The index of the first candidate with the smallest score; 0 when n < 2.
uint32_t FindBestCameraCandidate(const CameraCandidate* candidates, uint32_t n);
/// Scores by squared distance from the point and sorts ascending (selection sort).
void SortCameraCandidatesByDistance(const Vector3& point, CameraCandidate* candidates, uint32_t n);
/// Shuffles in place with the runtime generator.
void ShuffleCameraCandidates(CameraCandidate* candidates, uint32_t n);
/// The index of the first candidate (in the order given) a sphere swept from the instance's
/// attach point reaches without a hit; -1 when every sweep hits.
int32_t FindFirstReachableCameraCandidate(Instance* instance, int32_t attachPoint, float radius,
                                          const CameraCandidate* candidates, uint32_t n);

}  // namespace zyn
