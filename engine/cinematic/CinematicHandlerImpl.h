#pragma once
// The cinematic handler of one media stream. The stream hands it the cinematic bytes into its
// ring; each update it reads the header (the scene's anchors, actors and cameras), keeps its
// clock locked to the stream's position through a position filter, decodes the run-length
// frames up to that time, queues their subtitles and places the scene by its anchor. While
// started it drives the local player's camera through a dummy camera on layer 5, and
// (CinematicActors.cpp) binds, poses and finally restores the scene's actors.
//
//   handler->SetStartEndFrames(-1, -1);
//   handler->Attach(stream, settings, rate);
//   per frame: handler->TakeData(bytes, n); handler->Update(); if (handler->IsFinished()) delete it;
//   camera update: handler->ApplyCamera();   in-game frame: ApplyTimeScale(), ApplyDepthOfField()
//
// Data that breaks its own counts (a header or frame larger than the ring, a group past the
// channels, a frame shorter than its channels) ends the cinematic with a log line.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/cinematic/CinematicChannel.h"
#include "engine/cinematic/CinematicHandler.h"
#include "engine/cinematic/CinematicScene.h"
#include "engine/cinematic/CinematicPositionFilter.h"
#include "engine/core/math/Matrix.h"

namespace zyn {

class CameraComponent;
class DummyCameraController;
class Instance;
class TransformComponent;
struct IntroRecord;
struct CinematicRenderSettings;
struct CinematicDepthOfField;

class CinematicHandlerImpl final : public CinematicHandler {
 public:
  /// The primary cinematic's ring (one static buffer) and every other one's.
  static constexpr uint32_t kPrimaryRingSize = 0x100000;
  static constexpr uint32_t kRingSize = 0x8000;
  /// Frames start at multiples of this in the ring.
  static constexpr uint32_t kFrameAlign = 16;
  /// Longest subtitle text of a frame; text this long or longer is skipped.
  static constexpr uint32_t kTextBufferSize = 4096;
  /// Camera channels within a camera group, and its flag bits.
  static constexpr int32_t kCameraFov = 9, kCameraFlags = 10, kCameraFocus = 11, kCameraFNumber = 12,
                           kCameraFocalLength = 13, kCameraTimeScale = 14;
  static constexpr int32_t kFlagCut = 1 << 0, kFlagLive = 1 << 2, kFlagRecordUnit = 1 << 3,
                           kFlagPostProcess = 1 << 5, kFlagDepthOfField = 1 << 6;
  /// The layer and camera data id of the cinematic camera.
  static constexpr int32_t kCameraLayer = 5;
  static constexpr uint32_t kDummyCameraDataId = 5;
  /// Shake slots whose weight the cinematic camera holds at 0.
  static constexpr int32_t kHeldShakeSlots = 8;

  CinematicHandlerImpl();
  ~CinematicHandlerImpl() override;

  // MediaStreamHandler.
  void OnPlay() override;
  bool OnStop() override;
  bool IsReady() override;
  bool IsFinished() override { return currentFrame_ == -1; }
  void Attach(MediaStream* stream, const CinematicSettings& settings, uint32_t rate) override;
  void SetStartEndFrames(int32_t start, int32_t end) override;
  void ResetTimeFilter() override { timeFilter_.Reset(); }
  void Update() override;
  uint32_t TakeData(const uint8_t* data, uint32_t n) override;
  uint32_t FreeSpace() override;
  void SetEndFlags(int32_t lockFinalPose, int32_t keepCharacters, int32_t keepProps, float playerValue0,
                   float playerValue1) override;
  void SetIdTable(const CinematicIdTable* table) override { idTable_ = table; }

  // CinematicHandler.
  bool IsActive(bool onlyStarted) const override;
  bool KeepsWorldRunning() const override { return settings_.keepWorldRunning != 0; }
  bool ApplyTimeScale() override;
  void ApplyDepthOfField() override;
  bool ApplyCamera() override;
  /// Poses a bound actor's instance from its bone groups (CinematicActorPosing.cpp): each
  /// bone's world matrix from its group, its parent's and the origin, the bind matrix in
  /// front; the instance stands where bone 0 stands. False unless started and playing and
  /// the instance is an actor's.
  bool ApplyActorPose(Instance& instance) override;

  void SetCameraBlendIn(float time, int32_t curve) override;
  void SetCameraBlendOut(float time, int32_t curve, int32_t yawMode, float yaw, int32_t pitchMode,
                         float pitch) override;
  void SetEndPlacement(const float offset[4], const float rotation[4]) override;
  /// Gives the camera back (its pending hand-over) and restores the held shake weights.
  void ReleaseCamera() override;
  bool IsPlayingCut() const { return playing_ && cut_; }
  int32_t GetCurrentFrame() const override { return currentFrame_; }
  int32_t GetLength() const override { return scene_.headerWord; }
  int32_t GetCameraUnit() const { return cameraUnitId_; }
  bool IsAttached() const { return attached_; }
  bool IsHeaderParsed() const { return headerParsed_; }
  bool IsAwaitingStart() const { return awaitingStart_; }
  int32_t StartFrame() const { return startFrame_; }
  int32_t EndFrame() const { return endFrame_; }
  float Time() const override { return time_; }
  float Fraction() const { return fraction_; }
  const CinematicScene& Scene() const { return scene_; }
  const std::vector<CinematicChannel>& Channels() const { return channels_; }
  const Matrix& Origin() const { return origin_; }
  bool OriginHasNoRotation() const { return originHasNoRotation_; }
  CameraComponent* HeldCameraComponent() const { return cameraComponent_; }
  DummyCameraController* HeldCameraController() const { return cameraController_; }
  int32_t CurrentCamera() const { return currentCamera_; }
  const CinematicSettings& Settings() const { return settings_; }
  /// Frames decoded since attach (the main job's count).
  uint32_t FramesDecoded() const { return framesDecoded_; }

  /// The interpolated value of a channel at the handler's time (angle the shortest way).
  float ChannelValue(int32_t channel) const { return channels_[channel].Value(fraction_, cut_); }
  float ChannelAngle(int32_t channel) const { return channels_[channel].Angle(fraction_, cut_); }
  /// A transform group as a matrix at the handler's time (`interpolate` ignores the cut).
  void GroupTransform(int32_t firstChannel, bool interpolate, Matrix* out) const;
  /// A camera's flags from its next (or previous) value.
  int32_t CameraFlags(int32_t firstChannel, bool fromNext) const;

  // Actors (CinematicActors.cpp).
  /// Binds every actor, takes the camera and tells the listeners a cinematic runs.
  void StartCinematic();
  /// Restores every actor, gives the camera back, releases the lights, tells the listeners.
  void EndCinematic();
  /// Switches each light of the actor on or off by its flags channel, and places and colours
  /// those on at their bones (CinematicActorLights.cpp).
  void ApplyActorLights(CinematicActor& actor, const Matrix* bones, uint32_t boneCount);
  /// Releases every actor light that is on.
  void ReleaseActorLights();
  /// Some actor with a negative id resolves to a player character.
  bool HasPlayerActor() const;
  /// The actor whose instance it is, or null.
  CinematicActor* FindActor(const Instance& instance);
  /// Actors bound, cameras taken and cameras given back since attach (the main job's counts).
  uint32_t ActorsBound() const { return actorsBound_; }
  uint32_t CamerasTaken() const { return camerasTaken_; }
  uint32_t CamerasReturned() const { return camerasReturned_; }

 private:
  /// Reads the header once it has arrived; false while waiting or when refused.
  bool ReadHeader();
  /// The clock step: time, frameIndex and fraction from the stream's position.
  int32_t AdvanceClock();
  /// Decodes frames up to frameIndex; false when the update should return.
  bool DecodeFrames(int32_t frameIndex);
  /// Reads one whole frame record; false when it is not all buffered (or the cinematic ended).
  bool DecodeFrame();
  void ChooseOrigin();
  /// Ends the cinematic on data that breaks its counts.
  void Refuse(const char* why);
  void TakeCamera();
  /// Sets the weight of the held shake slots.
  void SetHeldShakeWeights(float weight);
  uint32_t Buffered() const { return writePos_ - readPos_; }
  /// The intro of the first anchor in the unit, or null.
  const IntroRecord* FindAnchorIntro(int32_t unitId) const;
  /// Asks for an actor's object to load, once per object.
  void RequestObject(uint32_t objectId);
  /// The world matrices of an actor's first `count` bones (parents from `parents`) into
  /// `world`, and the bone matrices of those that have a group into `bones`.
  void PoseActorBones(const CinematicActor& actor, const int32_t* parents, uint32_t count, Matrix* world,
                      Matrix* bones) const;
  /// Holds the actor's bones at the scene's final placement when the scene locks its final pose
  /// and the instance asks for it (its lock-into-final-pose variable), unless a state control
  /// drives it.
  void LockIntoFinalPose(const CinematicActor& actor, Instance& instance, uint32_t count, Matrix* bones) const;
  /// An animated, meshed actor's bone groups' shader parameters (zero for a bone without a
  /// group) into lanes z and w of its drawable's parameter vectors, for at most 250 bones.
  void ApplyShaderParameters(const CinematicActor& actor, Instance& instance, uint32_t count);
  /// The actor's pose index (its channel 1; 0 outside its bone groups) into the transform, and
  /// into the unit under the camera when bone 0's group asks for it and one was found.
  void ApplyPoseIndex(const CinematicActor& actor, Instance& instance, TransformComponent& transform);

  MediaStream* stream_ = nullptr;
  uint8_t* ring_ = nullptr;
  uint32_t ringSize_ = 0;
  uint32_t ringMask_ = 0;
  uint32_t readPos_ = 0;
  uint32_t writePos_ = 0;
  bool ownsRing_ = false;
  int32_t currentFrame_ = 0;
  bool awaitingStart_ = true;
  CinematicScene scene_;
  int32_t currentCamera_ = 0;
  CameraComponent* cameraComponent_ = nullptr;
  DummyCameraController* cameraController_ = nullptr;
  float horizontalFov_ = 0.0f;
  Matrix origin_;
  bool originHasNoRotation_ = false;
  bool headerSizeRead_ = false;
  bool headerParsed_ = false;
  std::vector<CinematicChannel> channels_;
  float time_ = 0.0f;
  float fraction_ = 0.0f;
  bool cut_ = false;
  bool playing_ = false;
  int32_t cameraUnitId_ = 0;
  CinematicSettings settings_;
  bool stowItems_ = true;
  uint32_t headerEnd_ = 0;
  int32_t startFrame_ = -1;
  int32_t endFrame_ = -1;
  float lastTarget_ = 0.0f;
  bool attached_ = false;
  const CinematicRenderSettings* renderSettings_ = nullptr;
  CinematicPositionFilter timeFilter_;
  const CinematicIdTable* idTable_ = nullptr;
  uint32_t framesDecoded_ = 0;
  uint32_t actorsBound_ = 0;
  uint32_t camerasTaken_ = 0;
  uint32_t camerasReturned_ = 0;
  std::vector<uint32_t> requestedObjects_;
  /// Scratch of ApplyActorPose: each bone's parent and world matrix.
  std::vector<int32_t> poseParents_;
  std::vector<Matrix> poseWorld_;
  std::vector<Vector4> poseShader_;
};

/// Re-seats the instance's cloth on its current pose and settles it with one step (nothing
/// without cloth).
void ResetActorCloth(Instance& instance);

/// Releases the cinematic camera of the local player when the stream has no handler: pops
/// layer 5 with its top controller's hand-back and restores the held shake weights.
void ReleaseCinematicCamera();

/// The depth-of-field values of a camera's focus distance, f-number and focal length; false
/// (nothing written) for a non-positive f-number or focal length, or a focal length at the
/// focus distance, which leave the resource's values as they are.
bool ComputeCinematicDepthOfField(float focusDistance, float fNumber, float focalLength, CinematicDepthOfField* out);

}  // namespace zyn
