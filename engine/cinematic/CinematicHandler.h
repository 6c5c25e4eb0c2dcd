#pragma once
// The cinematic handler: a media stream's handler that plays the cinematic it carries. The
// stream feeds it bytes and runs its update; the game asks the global one (the primary
// cinematic's) whether a cinematic plays, lets it drive the camera, the time scale and the
// depth of field.
//
//   CinematicHandler* cine = zyn::GetGlobalCinematicHandler();     // null when none plays
//   if (cine && cine->IsActive(false) && !cine->KeepsWorldRunning()) skip the world update;
//   cine->ApplyTimeScale();        // after the frame timing measured the frame
//   cine->ApplyDepthOfField();     // from the in-game frame
//
// `CreateCinematicHandler` makes the real one (CinematicHandlerImpl.h).

#include <cstdint>

#include "engine/cinematic/MediaStream.h"

namespace zyn {

class Instance;

class CinematicHandler : public MediaStreamHandler {
 public:
  /// Playing, not past its end marker and, with `onlyStarted`, no longer awaiting its start.
  virtual bool IsActive(bool onlyStarted) const = 0;
  /// The world update goes on while the cinematic plays.
  virtual bool KeepsWorldRunning() const = 0;
  /// Scales the shell's frame time by the current camera's time-scale channel; true when it did.
  virtual bool ApplyTimeScale() = 0;
  /// Passes the current camera's depth of field (and its second post-processing block) on.
  virtual void ApplyDepthOfField() = 0;
  /// Drives the held camera from the cinematic's camera; true when this frame's came from it.
  virtual bool ApplyCamera() = 0;
  /// Poses an instance the cinematic drives (its bones, position); true when it did, and the
  /// instance's own animation is then skipped this frame.
  virtual bool ApplyActorPose(Instance& instance) = 0;
  /// Whether the cinematic keeps the status screen shut (none does).
  virtual bool RefusesStatusScreen() const { return false; }

  // What scripts read and set of the cinematic.
  /// The last frame decoded (-1 after the end).
  virtual int32_t GetCurrentFrame() const = 0;
  /// The number of the cinematic's last frame (0 until its header is read).
  virtual int32_t GetLength() const = 0;
  /// The playback time in frames of 1/30 s.
  virtual float Time() const = 0;
  /// Gives the camera back (its pending hand-over).
  virtual void ReleaseCamera() = 0;
  /// The camera blend when the cinematic takes the camera, and when it gives it back.
  virtual void SetCameraBlendIn(float time, int32_t curve) = 0;
  virtual void SetCameraBlendOut(float time, int32_t curve, int32_t yawMode, float yaw, int32_t pitchMode,
                                 float pitch) = 0;
  /// Where the player is put at the end (x, y, z of each; the fourth word is ignored).
  virtual void SetEndPlacement(const float offset[4], const float rotation[4]) = 0;
};

/// What every cinematic handler did since start-up (the main job's log).
struct CinematicStatistics {
  uint32_t started = 0;
  uint32_t framesDecoded = 0;
  uint32_t actorsBound = 0;
  uint32_t posesApplied = 0;
  uint32_t camerasTaken = 0;
  uint32_t camerasReturned = 0;
};
CinematicStatistics& GetCinematicStatistics();

/// A new handler (null when none can be made).
CinematicHandler* CreateCinematicHandler();

/// The global handler (the primary cinematic's), or null.
CinematicHandler* GetGlobalCinematicHandler();
void SetGlobalCinematicHandler(CinematicHandler* handler);
/// The global handler's IsActive(false); false when there is none.
bool IsGlobalCinematicActive();
/// The game's start: the global handler is kept in `globalStorage` (the game flow's) from now
/// on, and the camera update asks it for the camera.
void InstallCinematicServices(CinematicHandler** globalStorage);

}  // namespace zyn
