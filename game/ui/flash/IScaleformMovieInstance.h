#pragma once
// A running copy of a loaded Flash movie, as game code holds it: calls into the movie by path
// ("prefix" + path, one leading "~" dropped, at most 511 characters; variables set in the
// kit's sticky mode), visibility, layout, mouse events and the handler of the movie's calls.
//
//   IScaleformMovieInstance* hud = GetScaleformManager().CreateMovieInstance(desc, player, OnCall, 0);
//   hud->Invoke("ShowPrompt", nullptr, args, 2, "_root.prompts.");
//   uint32_t id = hud->Id();  ...  if (GetScaleformManager().IsInstanceAlive(id)) ...
//   GetScaleformManager().CloseInstance(hud);      // fades out, then goes
//
// Made only by ScaleformManager::CreateMovieInstance. Main thread only; the movie may call
// back (ScaleformCallHandler) inside Invoke, SetVariable and the update.

#include <cstdint>

#include "game/ui/flash/ScaleformCallHandler.h"
#include "platform/flash/KitValue.h"
#include "platform/flash/MovieView.h"

namespace zyn {

class IScaleformMovieInstance;
class ScaleformMovie;
struct ScaleformMovieDesc;



/// A mouse event as the shell gives it.
struct ScaleformMouseEvent {
  flashkit::MouseEvent::Kind kind = flashkit::MouseEvent::kMove;
  float x = 0.0f, y = 0.0f;
  float wheel = 0.0f;
  uint32_t button = 0;
};

/// A script controller a movie instance drives (the script object implements it).
class IScaleformController {
 public:
  virtual ~IScaleformController() = default;
  virtual void Init() = 0;
  virtual void Reset() = 0;
  virtual void Update(float seconds) = 0;
  /// Binds to a movie instance and its script entry, or unbinds (null, null).
  virtual void SetMovie(IScaleformMovieInstance* movie, const struct ScaleformScriptEntry* entry) = 0;
  /// Offers a movie call (arguments already converted: booleans and numbers, all else 0); -1: not taken.
  virtual int32_t HandleExternalCall(const char* method, const flashkit::Value* args, uint32_t count) = 0;
  /// Gives the controller the object the movie was created for (may be null).
  virtual void Bind(void* userObject) = 0;
  virtual bool IsStarted() const = 0;
  virtual bool IsWaiting() const = 0;
  /// The collector's hold: taken while a movie lists the controller.
  virtual void AddHold() = 0;
  virtual void DropHold() = 0;
};

class IScaleformMovieInstance {
 public:
  static constexpr uint32_t kMaxJoinedPath = 511;
  static constexpr uint32_t kMaxImageUrl = 1023;
  /// The fade-out of a record whose fade time is -1, in frame units.
  static constexpr float kDefaultFadeUnits = 5.0f;

  /// Takes the instance off its movie's live and fading lists.
  virtual ~IScaleformMovieInstance();
  virtual void Close(bool flag) = 0;
  virtual void SetVisible(bool visible, bool unused) = 0;
  virtual bool IsVisible() const = 0;
  virtual bool IsAvailable(const char* path, const char* prefix) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void GetFrameScale(float (&out)[4]) const = 0;
  virtual void GetFrameOffset(float (&out)[4]) const = 0;
  virtual bool IsChild() const = 0;
  virtual void Layout() = 0;
  virtual void SetDistanceScaling(bool on) = 0;
  virtual void GetMovieOrigin(float (&out)[4]) const = 0;
  virtual bool Invoke(const char* path, flashkit::Value* result, const flashkit::Value* args, uint32_t count,
                      const char* prefix) = 0;
  virtual bool SetVariableArraySize(const char* path, uint32_t count, const char* prefix) = 0;
  virtual bool SetVariableArray(flashkit::ArrayKind kind, const char* path, uint32_t index, const void* data,
                                uint32_t count, const char* prefix) = 0;
  virtual bool SetVariableArray(const char* path, uint32_t index, const flashkit::Value* values, uint32_t count,
                                const char* prefix) = 0;
  virtual uint32_t GetVariableArraySize(const char* path, const char* prefix) = 0;
  virtual bool GetValueArray(const char* path, uint32_t index, flashkit::Value* out, uint32_t count,
                             const char* prefix) = 0;
  virtual bool GetVariableArray(flashkit::ArrayKind kind, const char* path, uint32_t index, void* out,
                                uint32_t count, const char* prefix) = 0;
  virtual bool SetImage(const char* functionPath, const char* imageName, const char* prefix) = 0;
  virtual bool GetVariable(flashkit::Value* out, const char* path, const char* prefix) = 0;
  virtual bool SetVariable(const char* path, const flashkit::Value& value, const char* prefix) = 0;
  virtual void SendMouseEvent(const ScaleformMouseEvent& event) = 0;
  virtual void SetReturnValue(const flashkit::Value& value) = 0;
  virtual void SetCallHandler(ScaleformCallHandler handler, uint32_t value) = 0;
  virtual void SetDepth(float depth) = 0;
  /// A child instance of a movie hears the menu state shown in the movie change (from and to
  /// ids) and that state leave; a full instance has nothing to do.
  virtual void OnMenuStateChanged(int32_t /*from*/, int32_t /*to*/) {}
  virtual void OnMenuStateExit(int32_t /*from*/, int32_t /*to*/) {}

  /// The instance's 32-bit live id (never 0; not reused while the program runs).
  uint32_t Id() const { return id_; }
  /// The movie it runs and its copy of the movie's record.
  ScaleformMovie* Movie() const { return movie_; }
  const ScaleformMovieDesc* Record() const { return record_; }
  bool IsInputEnabled() const { return inputEnabled_; }
  /// The input slot whose sticks drive the movie (-1 none).
  int32_t PlayerSlot() const { return playerSlot_; }
  void SetPlayerSlot(int32_t slot) { playerSlot_ = slot; }
  /// The closed instance's remaining fade, in frame units.
  float FadeTime() const { return fadeTime_; }
  void SetFadeTime(float units) { fadeTime_ = units; }

 protected:
  IScaleformMovieInstance(ScaleformMovie* movie, uint32_t id);

  ScaleformMovie* movie_;
  const ScaleformMovieDesc* record_;
  uint32_t id_;
  bool inputEnabled_ = false;
  int32_t playerSlot_ = -1;
  float fadeTime_ = 0.0f;
};

/// Joins prefix and path as every path-addressed call does, into a 512-character buffer.
const char* JoinScaleformPath(char (&out)[IScaleformMovieInstance::kMaxJoinedPath + 1], const char* prefix,
                              const char* path);

}  // namespace zyn
