#pragma once
// One running copy of a movie: its variables and arrays by path, its functions' answers, its
// display objects, timeline, viewport and input. The host sets and reads variables, invokes
// functions, advances and displays it; the movie calls back through its external interface
// (timeline calls, hit areas, and calls a test injects).
//
//   view->SetVariable("_global.isPC", flashkit::Value(true), flashkit::SetVarType::kSticky);
//   view->Invoke("_root.ShowMenu", &result, args, 2);
//   view->Advance(1.0f / 30.0f, 0);   // timeline calls reach the external interface here
//   view->Display();                  // visible display objects go to the renderer
//
// No movie script runs: a function answers what its movie body or a test gave it, and every
// call is counted and logged (KitCounters, GetCallLog).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/flash/KitInterfaces.h"
#include "platform/flash/KitObject.h"
#include "platform/flash/KitValue.h"
#include "platform/flash/KitValueNode.h"
#include "platform/flash/MovieDef.h"

namespace flashkit {

enum class SetVarType : uint8_t { kNormal, kSticky, kPermanent };
enum class PlayState : uint8_t { kPlaying, kStopped };
enum class ScaleMode : uint32_t { kNoScale = 0, kShowAll = 1, kExactFit = 2, kNoBorder = 3 };
/// Array element kinds of the array operations.
enum class ArrayKind : uint32_t { kInt = 0, kDouble = 1, kFloat = 2, kString = 3, kWideString = 4, kValue = 5 };

struct Viewport {
  int32_t bufferWidth = 0, bufferHeight = 0;
  int32_t left = 0, top = 0, width = 0, height = 0;
  int32_t scissorLeft = 0, scissorTop = 0, scissorWidth = 0, scissorHeight = 0;
  uint32_t flags = 0;
  float scale = 1.0f;
  float aspectRatio = 1.0f;
};

/// A mouse event in movie pixels.
struct MouseEvent {
  enum Kind : uint32_t { kMove = 0, kDown = 1, kUp = 2, kWheel = 3 };
  Kind kind = kMove;
  float x = 0.0f, y = 0.0f;
  float wheel = 0.0f;
  uint32_t button = 0;
  uint32_t mouseIndex = 0;
};

/// What the kit did, over every view: the figures of the host's Flash log line.
struct KitCounters {
  uint64_t invokes = 0;
  uint64_t variableSets = 0;
  uint64_t variableGets = 0;
  uint64_t callsFromMovies = 0;
  uint64_t displays = 0;
};
KitCounters& GetKitCounters();

/// One logged operation.
struct CallRecord {
  enum Kind : uint8_t { kInvoke, kSetVariable, kSetArray, kCallback };
  static constexpr uint32_t kMaxText = 128;
  /// Enough for the longest call a game makes of its movies (a fast-travel category: 29).
  static constexpr uint32_t kMaxArgs = 32;
  struct Arg {
    Value::Kind kind;
    double number;
    bool boolean;
    char text[48];
  };
  Kind kind;
  char path[kMaxText];
  uint32_t argCount;
  Arg args[kMaxArgs];
};

class MovieView final : public RefCounted {
 public:
  MovieView(MovieDef* def, const MemoryParams& params);

  MovieDef* GetMovieDef() const { return def_.Get(); }
  const MemoryParams& GetMemoryParams() const { return params_; }

  // Variables and arrays by path.
  bool SetVariable(const char* path, const Value& value, SetVarType type);
  bool GetVariable(Value* out, const char* path) const;
  bool IsAvailable(const char* path) const;
  bool SetVariableArraySize(const char* path, uint32_t count, SetVarType type);
  uint32_t GetVariableArraySize(const char* path) const;
  /// Writes count elements of the kind from index on, growing the array.
  bool SetVariableArray(ArrayKind kind, const char* path, uint32_t index, const void* data, uint32_t count,
                        SetVarType type);
  /// Reads count elements of the kind from index on; false when the array is missing or short.
  bool GetVariableArray(ArrayKind kind, const char* path, uint32_t index, void* data, uint32_t count) const;

  /// Calls a function by path: the result gets its answer; false when there is no such function.
  bool Invoke(const char* path, Value* result, const Value* args, uint32_t count);

  // Objects' members and frames (the object interface of values).
  bool GetMember(const char* objectPath, const char* name, Value* out) const;
  bool SetMember(const char* objectPath, const char* name, const Value& value);
  bool InvokeMember(const char* objectPath, const char* method, Value* result, const Value* args, uint32_t count);
  /// Goes to a frame of the main timeline ("_root" or "") or of a display object.
  bool GotoFrame(const char* objectPath, const char* label, uint32_t frame, bool play);

  // Time, drawing, layout, input.
  /// Advances by seconds; the first advance runs frame 1. Returns the time to the next frame.
  float Advance(float seconds, uint32_t catchUpCount);
  void Display();
  void SetViewport(const Viewport& viewport) { viewport_ = viewport; }
  const Viewport& GetViewport() const { return viewport_; }
  void SetViewScaleMode(ScaleMode mode) { scaleMode_ = mode; }
  ScaleMode GetViewScaleMode() const { return scaleMode_; }
  void SetViewAlignment(uint32_t alignment) { alignment_ = alignment; }
  uint32_t GetViewAlignment() const { return alignment_; }
  void SetBackgroundAlpha(float alpha) { backgroundAlpha_ = alpha; }
  float GetBackgroundAlpha() const { return backgroundAlpha_; }
  void SetMouseCursorCount(uint32_t count) { mouseCursorCount_ = count; }
  uint32_t GetMouseCursorCount() const { return mouseCursorCount_; }
  void HandleEvent(const MouseEvent& event);
  void SetPlayState(PlayState state) { playState_ = state; }
  PlayState GetPlayState() const { return playState_; }
  /// The 1-based frame of the main timeline (0 before the first advance).
  uint32_t GetCurrentFrame() const { return currentFrame_; }
  void SetViewMatrix3D(const float (&matrix)[16]);
  void SetPerspective3D(const float (&matrix)[16]);
  const std::array<float, 16>& GetViewMatrix3D() const { return viewMatrix_; }

  // The host's side of movie calls.
  void SetExternalInterface(ExternalInterface* handler) { external_ = handler; }
  ExternalInterface* GetExternalInterface() const { return external_.Get(); }
  /// The answer the host gives the call in progress.
  void SetExternalInterfaceRetVal(const Value& value);
  const Value& GetExternalInterfaceRetVal() const { return returnValue_; }

  // For tests and tools.
  /// Makes the movie call its host now; returns the host's answer (undefined for none).
  Value InjectCall(const char* method, const Value* args, uint32_t count);
  /// Gives a function an answer (for any arguments, or for a first argument reading `first`).
  void SetAnswer(const char* path, const Value& answer);
  void SetAnswerFor(const char* path, const char* first, const Value& answer);
  /// The logged operations, oldest first (the last kLogCapacity are kept).
  std::vector<CallRecord> GetCallLog() const;
  void ClearCallLog() { logCount_ = 0; }
  void SetCallLogging(bool on) { logging_ = on; }
  static constexpr uint32_t kLogCapacity = 64;
  /// The display objects drawn by the last Display.
  uint32_t LastDrawnClips() const { return lastDrawn_; }
  /// The frame a display object stands on (0 for a path that names none).
  uint32_t ClipFrame(const char* path) const;

 private:
  ~MovieView() override;

  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  template <class T>
  using PathMap = std::unordered_map<std::string, T, Hash, std::equal_to<>>;

  struct Clip {
    Ptr<ValueNode> node;
    std::string visibleKey;  // "<path>._visible"
    uint32_t frame = 1;
    bool playing = true;
  };
  struct Function {
    Value answer;
    std::string answerText;  // keeps a string answer's text
  };

  void StoreValue(Value* slot, const Value& value);
  void FireFrame(uint32_t frame);
  void CallHost(const char* method, const Value* args, uint32_t count);
  void LogCall(CallRecord::Kind kind, const char* path, const Value* args, uint32_t count);
  const Function* FindFunction(std::string_view path, const Value* args, uint32_t count) const;
  void SetFunction(const std::string& key, const Value& answer);
  const char* JoinMember(const char* objectPath, const char* name) const;
  int32_t HitAreaAt(float x, float y) const;
  void CallHitArea(const char* method, int32_t area, uint32_t button);

  Ptr<MovieDef> def_;
  MemoryParams params_;
  Ptr<ViewLink> link_;
  PathMap<Value> variables_;
  PathMap<std::vector<Value>> arrays_;
  PathMap<Function> functions_;
  PathMap<Clip> clips_;
  Ptr<ExternalInterface> external_;
  Value returnValue_;
  Viewport viewport_;
  ScaleMode scaleMode_ = ScaleMode::kShowAll;
  uint32_t alignment_ = 0;
  float backgroundAlpha_ = 1.0f;
  uint32_t mouseCursorCount_ = 0;
  PlayState playState_ = PlayState::kPlaying;
  uint32_t currentFrame_ = 0;
  float frameTime_ = 0.0f;
  std::array<float, 16> viewMatrix_{};
  std::array<float, 16> perspective_{};
  int32_t hovered_ = -1;
  uint32_t lastDrawn_ = 0;
  mutable std::string scratch_;  // joins member paths and answer keys without allocating per call
  std::array<CallRecord, kLogCapacity> log_;
  uint32_t logCount_ = 0;
  bool logging_ = true;
};

}  // namespace flashkit
