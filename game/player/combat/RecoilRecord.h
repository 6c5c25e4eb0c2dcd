#pragma once
// The camera recoil of a burst, kept by her combat object: the shots fired and how many of
// them have kicked the camera, the camera pitch the burst began at, the vertical rise the
// kicks added (taken back when the burst ends) and what of it her own aiming left, the
// sideways offset with its own shot counter, and the side of the last sideways kick. The
// camera-side activities kick and recover through it; the fire path notes each shot.
//
//   combat.recoil.NoteShot();                       // a shot left her weapon
//   combat.recoil.AddKick(kickRadians, yawRadians); // the camera took one kick
//
// Angles are radians. Main thread only.

#include <cstdint>

namespace zyn {

struct RecoilRecord {
  uint16_t shotCounter = 0;       ///< shots already kicked
  float startPitch = 0.0f;        ///< the camera pitch when the burst began
  float settled = 0.0f;           ///< the rise still to take back once her aim settled
  uint8_t signByte = 1;           ///< 1: the last sideways kick went the positive way
  float recoveryAmount = 0.0f;    ///< the vertical rise the kicks added
  float horizontalOffset = 0.0f;  ///< the sideways turn the kicks added
  int32_t horizontalShots = 0;    ///< sideways kicks since the side last changed
  uint32_t shotsFired = 0;        ///< shots of the burst

  /// A shot of the burst was fired.
  void NoteShot() { ++shotsFired; }
  /// The index of the burst's newest shot; -1 before its first.
  int32_t GetShotCount() const { return static_cast<int32_t>(shotsFired) - 1; }
  /// The burst begins at the camera's pitch.
  void CaptureStartPitch(float cameraPitch) { startPitch = cameraPitch; }
  /// One kick went to the camera: the counters advance and the rise and offset grow.
  void AddKick(float vertical, float horizontal);
  /// The burst is over and its rise taken back: the counters and sums start again (the
  /// start pitch stays until the next burst captures its own).
  void Recover();
  /// Her aim moved while the burst settles: what is left to take back is at most how far her
  /// aim still lies from the start pitch the way the kicks went (nothing once it crossed).
  void RecoverFromAim(float aimPitch);
  /// The rise left after her aim is the settled one.
  void Settle() { settled = recoveryAmount; }
  /// Everything zero, the side positive.
  void Reset() { *this = RecoilRecord{}; }
};

}  // namespace zyn
