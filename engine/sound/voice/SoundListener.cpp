/*
 * Keeps a listener's pose between the camera and a followed object, and finds the settings and
 * default properties its gain needs. Follow starts the weight fades, StepFades moves them on and
 * SetPose blends the two positions by the weights reached, so a step shows in the pose only at the
 * next SetPose. The free functions reach the active listener through a replaceable service and the
 * default block through the global sound data.
 */
#include "engine/sound/voice/SoundListener.h"

#include <algorithm>
#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/sound/GlobalSoundInfo.h"

namespace zyn {

namespace {

// Listener settings until the sound data gives its own: no direction loss, unit scale.
constexpr float kDefaultDirectionLow = -2.0f;
// The ramp is fed z / r, which lies between -1 and 1. That is above -1.5 at every angle, so the
// direction factor stays 1.
constexpr float kDefaultDirectionHigh = -1.5f;
constexpr float kDefaultNearRange = 1.0f;
// The seconds of a fade that is not running.
constexpr float kIdleFade = -1.0f;

}  // namespace

void SoundListener::Reset() {
  for (int i = 0; i < 4; ++i) distancePosition[i] = directionPosition[i] = 0.0f;
  const float identity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  std::copy(&identity[0][0], &identity[0][0] + 9, &axes[0][0]);
  distanceWeight = directionWeight = thirdFade = SoundListenerFade{0.0f, 0.0f, kIdleFade};
  followed_ = InstanceHandle{0, 0};
  const GlobalSoundInfo* info = GetGlobalSoundInfo();
  const SoundListenerSettings settings =
      info != nullptr ? info->listener
                      : SoundListenerSettings{kDefaultDirectionLow, kDefaultDirectionHigh, kDefaultNearRange, 1.0f, {1.0f, 1.0f}};
  directionLow = settings.directionLow;
  directionHigh = settings.directionHigh;
  nearRange = settings.nearRange;
  distanceScale = settings.distanceScale;
  followWeights[0] = settings.followWeights[0];
  followWeights[1] = settings.followWeights[1];
}

void SoundListener::Follow(const Instance* object) {
  followed_ = HandleOf(object);
  SoundListenerFade* fades[2] = {&distanceWeight, &directionWeight};
  for (SoundListenerFade* fade : fades) {
    // A fade already under way keeps its time, so repeated calls do not restart it.
    if (fade->seconds != kIdleFade) continue;
    fade->target = 1.0f;
    fade->seconds = kFollowFadeSeconds;
  }
  if (object == nullptr || (object->flags & Instance::kPlayerFlag) == 0) return;
  // Only the targets change here: a fade started above still takes kFollowFadeSeconds, and a
  // running one turns to the new target in the time it has left.
  distanceWeight.target = followWeights[0];
  directionWeight.target = followWeights[1];
}

void SoundListener::StepFades(float seconds) {
  SoundListenerFade* fades[3] = {&distanceWeight, &directionWeight, &thirdFade};
  for (SoundListenerFade* fade : fades) {
    if (fade->seconds == kIdleFade) continue;
    if (!(fade->seconds > seconds)) {  // also a time that is not a number
      fade->value = fade->target;
      fade->seconds = kIdleFade;
      continue;
    }
    // Dividing by the time left, before that is reduced, keeps the fade linear: from 0 to 1 with
    // 0.12 s left, a step of 0.03 gives 0.25, and the next adds 0.75 x 0.03 / 0.09 to reach 0.5.
    fade->value += (fade->target - fade->value) * seconds / fade->seconds;
    fade->seconds -= seconds;
  }
}

void SoundListener::SetPose(const float cameraPosition[4]) {
  const Instance* object = GetInstance(followed_);
  if (object == nullptr) {
    for (int i = 0; i < 4; ++i) distancePosition[i] = directionPosition[i] = cameraPosition[i];
    return;
  }
  // The fourth value is the camera's on both sides of the blend, so it comes through unchanged
  // whatever the weights.
  const float at[4] = {object->position.x, object->position.y, object->position.z, cameraPosition[3]};
  const float w1 = distanceWeight.value;
  const float w2 = directionWeight.value;
  for (int i = 0; i < 4; ++i) {
    distancePosition[i] = w1 * at[i] + (1.0f - w1) * cameraPosition[i];
    directionPosition[i] = w2 * at[i] + (1.0f - w2) * cameraPosition[i];
  }
}

void SoundListener::SetOrientation(const float right[3], const float up[3], const float forward[3]) {
  for (int i = 0; i < 3; ++i) {
    axes[0][i] = right[i];
    axes[1][i] = up[i];
    axes[2][i] = forward[i];
  }
}

float SoundListener::ComputeGain(const SoundProperties* props, float relative[4], float* distance) const {
  return ComputeGain(props, DefaultSoundProperties(), relative, distance);
}

ServiceSlot<SoundViewListeners>& SoundViewListenersSlot() {
  // Declared before the slot that is handed it, so it is built first and destroyed last.
  static LeastSoundViewListeners least;
  static ServiceSlot<SoundViewListeners> slot(least);
  return slot;
}

float ListenerAttenuation(const SoundProperties* props) {
  if (props == nullptr || props->positional == 0) return 1.0f;
  const uint32_t type = props->type != 0 ? props->type : DefaultSoundProperties().type;
  const SoundListener* listener = GetActiveSoundListener();
  // A type still 0 after the fallback, or above 3, is left at full gain.
  if (type < 1 || type > 3 || listener == nullptr) return 1.0f;
  float relative[4];
  float distance = 0.0f;
  return listener->ComputeGain(props, relative, &distance);
}

const SoundProperties& DefaultSoundProperties() {
  static const SoundProperties unset = UnsetSoundProperties();
  const GlobalSoundInfo* info = GetGlobalSoundInfo();
  // Looked up on each call, so sound data that arrives later is picked up; until then the unset
  // block serves.
  if (info == nullptr || info->defaultProperties.Get() == nullptr) return unset;
  return *info->defaultProperties.Get();
}

}  // namespace zyn
