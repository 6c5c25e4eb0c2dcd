#pragma once
// Up to eight open cinematic streams (multiplexed sound and event streams of cinematics),
// each with a 16-bit id from a counter that starts at 9043 and grows by 2, optionally bound
// to a unit; closed when they finish, when asked or when their unit goes.
//
//   uint32_t id = zyn::CreateCinstream("intro_cut", unitId);   // 0: every slot in use
//   zyn::PlayCinstream(id);
//   zyn::UpdateCinstreams();                                    // every frame
//
// The sound system opens the streams (CinstreamServices). Main thread only.

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

/// An open cinematic stream of the sound system.
class Cinstream {
 public:
  virtual ~Cinstream() = default;
  virtual void Start() = 0;
  virtual bool IsFinished() const = 0;
  virtual bool IsReady() const = 0;
  /// True when the stream has a positional sound set.
  virtual bool HasPositionalSounds() const = 0;
  /// Registers every sound of its positional set with `listener`.
  virtual void RegisterSounds(uintptr_t listener) = 0;
};

class CinstreamServices {
 public:
  virtual ~CinstreamServices() = default;
  /// Opens the stream of `name`; null when it cannot be made. Destroyed with delete.
  virtual Cinstream* Open(const char* name) = 0;
  /// The sound system's current listener.
  virtual uintptr_t CurrentListener() = 0;
  /// True while the game flow is loading.
  virtual bool IsLoading() = 0;
  /// Makes the loading sequence wait for the stream.
  virtual void WaitForStreamWhileLoading() = 0;
};

/// The services in force; the least ones open no stream.
ServiceSlot<CinstreamServices>& CinstreamServicesSlot();

inline constexpr int kCinstreamSlots = 8;
inline constexpr uint32_t kFirstCinstreamId = 9043;
inline constexpr uint32_t kCinstreamIdStep = 2;

uint32_t CreateCinstream(const char* name, int32_t unitId);
Cinstream* FindCinstream(uint32_t id);
void PlayCinstream(uint32_t id);
void CloseCinstream(uint32_t id);
bool IsCurrentCinstreamReady();
void UpdateCinstreams();
/// The current stream's id (0: none).
uint32_t CurrentCinstreamId();
/// Closes every stream and starts the ids again from the first (a new game).
void ResetCinstreams();

}  // namespace zyn
