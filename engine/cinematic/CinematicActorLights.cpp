// The scene lights that travel with a cinematic's actors: each is made when its flags channel
// first turns it on and released when it turns it off or the cinematic ends. While on it takes
// its colour and reach from its channels and stands at its bone, turned half a turn about x so
// that it shines along the bone's forward axis.

#include <cmath>

#include "engine/cinematic/CinematicHandlerImpl.h"
#include "engine/world/lights/LightRecord.h"
#include "engine/world/lights/LightScene.h"

namespace zyn {
namespace {

/// Channels within a light's group, and the bits of its flags channel.
constexpr int32_t kLightColour = 0;
constexpr int32_t kLightInnerRange = 3;
constexpr int32_t kLightFlags = 5;
constexpr int32_t kLightOuterRangeExtra = 9;
constexpr int32_t kLightOn = 1 << 0;

/// The description of a light made without a preset.
constexpr float kDefaultLightRange = 5000.0f;
constexpr float kDefaultLightIntensity = 1.0f;
constexpr float kFalloffTop = 255.0f;

/// The light kinds of the data and the description types they select.
constexpr int32_t kKindOfType0 = 1, kKindOfType1 = 2, kKindOfType2 = 0;

// Full light near the centre, falling off with the square of the distance to none at the edge.
void FillDefaultFalloff(uint8_t (&falloff)[LightRecord::kFalloffSteps]) {
  for (uint32_t i = 0; i < LightRecord::kFalloffSteps; ++i) {
    const float t = static_cast<float>(i) / kFalloffTop;
    falloff[i] = static_cast<uint8_t>(std::floor(0.5f + kFalloffTop * (1.0f - t * t)));
  }
}

LightDescription DescribeLight(const CinematicActorLight& light) {
  LightDescription description;
  description.radius = kDefaultLightRange;
  description.intensity = kDefaultLightIntensity;
  FillDefaultFalloff(description.falloff);
  switch (light.kind) {
    case kKindOfType0: description.type = 0; break;
    case kKindOfType1: description.type = 1; break;
    case kKindOfType2: description.type = 2; break;
    default: break;  // the description's own type
  }
  return description;
}

// The bone's matrix turned half a turn about x: its y and z axes reversed.
Matrix TurnedAboutX(const Matrix& bone) {
  Matrix turned = bone;
  for (int column = 0; column < 3; ++column) {
    turned.m[1][column] = -bone.m[1][column];
    turned.m[2][column] = -bone.m[2][column];
  }
  return turned;
}

void Release(CinematicActorLight& light) {
  if (light.sceneLight == nullptr) return;
  LightSceneSlot().Get().ReleaseSceneLight(*light.sceneLight);
  light.sceneLight = nullptr;
}

}  // namespace

void CinematicHandlerImpl::ApplyActorLights(CinematicActor& actor, const Matrix* bones, uint32_t boneCount) {
  for (size_t k = 0; k < actor.lights.size(); ++k) {
    CinematicActorLight& light = actor.lights[k];
    const int32_t first = actor.lightFirstChannel + CinematicActor::kLightChannels * static_cast<int32_t>(k);
    const auto flags = static_cast<int32_t>(channels_[static_cast<size_t>(first + kLightFlags)].previous);
    // A light whose bone the model does not have has nowhere to stand: it stays off.
    const bool on = (flags & kLightOn) != 0 && light.bone >= 0 && static_cast<uint32_t>(light.bone) < boneCount;
    if (!on) {
      Release(light);
      continue;
    }
    if (light.sceneLight == nullptr) {
      if (light.record == nullptr) light.record = std::make_shared<LightRecord>();
      light.sceneLight = LightSceneSlot().Get().CreateSceneLight(DescribeLight(light), *light.record);
      if (light.sceneLight == nullptr) continue;
    }
    ISceneLight& scene = *light.sceneLight;
    scene.SetColour(Vector4{ChannelValue(first + kLightColour), ChannelValue(first + kLightColour + 1),
                            ChannelValue(first + kLightColour + 2), 1.0f});
    scene.SetRange(ChannelValue(first + kLightInnerRange) + ChannelValue(first + kLightOuterRangeExtra));
    scene.SetTransform(TurnedAboutX(bones[light.bone]));
    scene.SetActive(true);
  }
}

void CinematicHandlerImpl::ReleaseActorLights() {
  for (CinematicActor& actor : scene_.actors)
    for (CinematicActorLight& light : actor.lights) Release(light);
}

}  // namespace zyn
