#pragma once
// A media stream and the handler of the cinematic it carries. The sound layer's multiplexed
// streams are media streams; a stream whose file carries cinematic data asks the handler
// factory for a handler, hands it its settings and feeds it the cinematic bytes.
//
//   CinematicHandler* handler = GetMediaStreamHandlerFactory().CreateCinematicHandler();
//   if (handler) { handler->SetStartEndFrames(a, b); handler->Attach(stream, settings, rate); }
//   per frame: handler->TakeData(bytes, n); handler->Update(); if (handler->IsFinished()) release it;
//   a primary cinematic's handler is the global one while it plays (GetGlobalCinematicHandler);
//
// A stream whose factory makes no handler counts its own frames.

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

/// What a stream keeps for its cinematic handler.
struct CinematicSettings {
  uint8_t takeCamera = 1;
  uint8_t restoreCharacters = 1;
  uint8_t restoreProps = 0;
  uint8_t lockFinalPose = 0;
  uint8_t keepWorldRunning = 0;
  uint8_t keepCamera = 0;
  float playerValue0 = 0.0f;
  float playerValue1 = 0.0f;
  uint8_t applyEndPlacement = 0;
  float endOffset[4] = {};
  float endRotation[4] = {};
  uint8_t keepActorItems = 0;
  float blendInTime = 0.0f;
  float blendOutTime = 0.0f;
  int32_t blendInCurve = 0;
  int32_t blendOutCurve = 0;
  int32_t blendOutYawMode = 0;
  float blendOutYaw = 0.0f;
  int32_t blendOutPitchMode = 0;
  float blendOutPitch = 0.0f;
  uint8_t resetPlayerTarget = 1;
};

class CinematicIdTable;

class MediaStream {
 public:
  /// Play position in frames of 1/30 s.
  virtual float GetPosition() = 0;
  /// Length in the stream's frames (0 until known).
  virtual float GetLength() = 0;
  /// The stream is the sound track of the primary cinematic.
  virtual bool IsPrimaryCinematic() = 0;
  /// The stream carries cinematic data for a handler.
  virtual bool HasCinematicData() = 0;
  /// The stream's kind (0 in-game, 1 cinematic, 2 music).
  virtual int32_t GetKind() = 0;
  /// Requests playback.
  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual ~MediaStream() = default;
};

class MediaStreamHandler {
 public:
  virtual void OnPlay() = 0;
  /// Ends the cinematic; true.
  virtual bool OnStop() = 0;
  virtual bool IsReady() = 0;
  virtual bool IsFinished() = 0;
  /// Takes the stream, copies the settings and makes its byte ring.
  virtual void Attach(MediaStream* stream, const CinematicSettings& settings, uint32_t rate) = 0;
  virtual ~MediaStreamHandler() = default;
  /// The loop range in frames (-1 unset), before Attach.
  virtual void SetStartEndFrames(int32_t start, int32_t end) = 0;
  /// Starts the time filter over (after the stream looped).
  virtual void ResetTimeFilter() = 0;
  /// Advances the cinematic by one frame: reads what has arrived, decodes up to the stream's
  /// position.
  virtual void Update() = 0;
  /// Takes up to `n` cinematic bytes; the count taken.
  virtual uint32_t TakeData(const uint8_t* data, uint32_t n) = 0;
  /// Bytes it can take now.
  virtual uint32_t FreeSpace() = 0;
  /// The stream's playback options: lock-final-pose value, the two "do not restore" flags
  /// and the two player values, as the stream was given them.
  virtual void SetEndFlags(int32_t lockFinalPose, int32_t keepCharacters, int32_t keepProps, float playerValue0,
                           float playerValue1) = 0;
  /// The id table the stream built from its side file (kept by the stream; null: none).
  virtual void SetIdTable(const CinematicIdTable* table) = 0;
};

class CinematicHandler;

/// Makes the handlers of cinematic streams (the real handler by default; tests count theirs).
class MediaStreamHandlerFactory {
 public:
  virtual ~MediaStreamHandlerFactory() = default;
  /// A new handler, or null when cinematics cannot play.
  virtual CinematicHandler* CreateCinematicHandler() = 0;
};

ServiceSlot<MediaStreamHandlerFactory>& MediaStreamHandlerFactorySlot();
inline MediaStreamHandlerFactory& GetMediaStreamHandlerFactory() { return MediaStreamHandlerFactorySlot().Get(); }

}  // namespace zyn
