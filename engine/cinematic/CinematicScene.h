#pragma once
// What a cinematic's header says: the scene's anchors, actors and cameras and where each one's
// channels lie among the frame's channels. The header is loaded data: ParseCinematicHeader
// checks every count against the bytes there are, at most 8 cameras, and every channel group
// against the channel count, and refuses the header otherwise.
//
//   zyn::CinematicScene scene;
//   const char* why = zyn::ParseCinematicHeader(bytes, headerSize, idTable, primary, &scene);
//   if (why) log and finish the cinematic;

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Matrix.h"

namespace zyn {

class CinematicIdTable;
class ISceneLight;
struct LightRecord;

/// Where the scene is placed: an intro of a unit, and its 9 transform channels.
struct CinematicAnchor {
  int32_t unitId = 0;
  int32_t introId = 0;
  int32_t firstChannel = 0;
};

/// A scene light that travels with an actor's bone.
struct CinematicActorLight {
  int32_t bone = 0;
  int32_t kind = 0;  ///< 1 -> light type 0, 2 -> type 1, 0 -> type 2, else the description's
  bool flag = false;
  int32_t values[2] = {};
  int32_t preset = -1;  ///< index into the render settings' light presets
  /// The scene light (with its resource) while the light is on, and the record it was made
  /// for.
  ISceneLight* sceneLight = nullptr;
  std::shared_ptr<LightRecord> record;
};

/// One actor of the scene: the instance it binds and what it restores at the end.
struct CinematicActor {
  /// Channels of an actor before its bone groups, and per bone group and light.
  static constexpr int32_t kLeadChannels = 3;
  static constexpr int32_t kBoneChannels = 14;
  static constexpr int32_t kLightChannels = 10;

  int32_t id = 0;   ///< intro id (mapped) or a negative special id for the actor resolver
  int32_t sub = -1; ///< section index of a composite object, or the resolver's argument
  int32_t boneCount = 0;
  int32_t firstChannel = 0;
  std::vector<Matrix> bindMatrices;
  int32_t lightFirstChannel = 0;
  std::vector<CinematicActorLight> lights;
  int32_t customCount = 0;
  int32_t customFirstChannel = 0;
  uint8_t savedPoseIndex = 0;
  InstanceHandle handle = {};
  bool bornByCinematic = false;
  bool savedCollideFlag = false;
  int32_t lastPoseFrame = -1;
  float savedPosition[4] = {};
  int32_t savedUnit = 0;
  float finalPosition[4] = {};
  float finalRotation[4] = {};
  int32_t anchorUnit = 0;
  int32_t savedDrawableValue = 0;
  std::vector<int32_t> boneMap;  ///< per model bone: the bone group that drives it, or -1

  /// The first channel of bone group g.
  int32_t GroupChannel(int32_t g) const { return firstChannel + kLeadChannels + kBoneChannels * g; }
};

struct CinematicScene {
  static constexpr int32_t kMaxCameras = 8;
  static constexpr int32_t kCameraChannels = 16;

  int32_t headerSize = 0;
  int32_t headerWord = 0;  ///< the number of the cinematic's last frame
  int32_t unitId = 0;
  std::vector<CinematicAnchor> anchors;
  std::vector<CinematicActor> actors;
  int32_t cameraCount = 0;
  int32_t cameras[kMaxCameras] = {};  ///< first channel of each camera's group
  int32_t extraWord = 0;
  std::vector<int32_t> pairs;  ///< two words per pair
  int32_t channelCount = 0;
};

/// The byte offset of headerSize in the data, and the bytes needed to read it.
inline constexpr uint32_t kCinematicHeaderSizeOffset = 8;
inline constexpr uint32_t kCinematicHeaderLead = 12;

/// Parses a whole header (`size` bytes from the stream's first byte) into `scene`; ids are
/// mapped through the table when it is given (the unit index only when `primary`). Null when
/// sound, else why it was refused.
const char* ParseCinematicHeader(const uint8_t* data, uint32_t size, const CinematicIdTable* table, bool primary,
                                 CinematicScene* scene);

}  // namespace zyn
