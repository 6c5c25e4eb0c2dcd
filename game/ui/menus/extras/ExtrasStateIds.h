#pragma once
// The ids of the extras area's menu states and the two front-end tabs beside it, and the
// extras screens' shared timings.

#include <cstdint>

namespace zyn {

inline constexpr int32_t kMenuStateExtras = 6;
inline constexpr int32_t kMenuStateCredits = 8;
inline constexpr int32_t kMenuStatePublisherHub = 16;
inline constexpr int32_t kMenuStateExtrasCinematics = 36;
inline constexpr int32_t kMenuStateExtrasVideos = 37;
inline constexpr int32_t kMenuStateExtrasConcepts = 38;
inline constexpr int32_t kMenuStateExtrasCharacterGallery = 39;
inline constexpr int32_t kMenuStateExtrasCredits = 40;
inline constexpr int32_t kMenuStateExtrasCostumes = 41;
inline constexpr int32_t kMenuStateExtrasTrueSurvivors = 42;
inline constexpr int32_t kMenuStateExtrasCode = 43;
inline constexpr int32_t kMenuStateExtrasSceneViewer = 44;
inline constexpr int32_t kMenuStateExtrasArtGallery = 45;
inline constexpr int32_t kMenuStateExtrasVideoPlayer = 46;
inline constexpr int32_t kMenuStateStreamLayerDemo = 55;
inline constexpr int32_t kMenuStateDlcStore = 59;
inline constexpr int32_t kMenuStateDlcEnumerateOffers = 60;
inline constexpr int32_t kMenuStateMembersForm = 76;
inline constexpr int32_t kMenuStateTutorialSkills = 82;
inline constexpr int32_t kMenuStatePublisherVideos = 83;

/// The page buttons: the previous and the next tab of a row of screens.
inline constexpr int32_t kMenuCodePreviousPage = 296;
inline constexpr int32_t kMenuCodeNextPage = 297;
/// How long input waits after an extras screen switches or animates in.
inline constexpr float kExtrasTransitionLockSeconds = 0.75f;

}  // namespace zyn
