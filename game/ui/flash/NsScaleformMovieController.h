#pragma once
// The script object a movie instance attaches for each script entry of its record: the
// instance starts, stops and updates it and offers it the movie's calls; the controller turns
// them into events of its script class (methods at fixed positions, run through the handler
// the object's current state gives them) and its natives call back into the movie.
//
//   instance->AttachController(controller, &entry, true);   // SetMovie, then Init
//   controller->HandleExternalCall("menu_Open", args, 2);    // prefix "menu_": event 0 gets "Open"
//   controller->AnswerCallback().Call(1, 2);                 // event 12 with (0, 1, 2)
//
// Main thread only.

#include <cstdint>

#include "engine/core/callbacks/Callback.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/natives/game/NsGameBase.h"
#include "game/ui/flash/IScaleformMovieInstance.h"

namespace zyn {

struct ScaleformScriptEntry;
struct TypeRecord;

class NsScaleformMovieController final : public NsGameBase, public IScaleformController {
 public:
  /// Method positions of the class that the controller raises as events.
  static constexpr uint32_t kExternalCallEvent = 0;
  static constexpr uint32_t kMenuEvent = 6;
  static constexpr uint32_t kUpdateEvent = 7;
  static constexpr uint32_t kBoundEvent = 8;
  static constexpr uint32_t kStoppedEvent = 9;
  static constexpr uint32_t kAnswerEvent = 12;
  static constexpr uint32_t kFirstSignalEvent = 13;
  static constexpr uint32_t kSignalCount = 5;
  static constexpr uint32_t kEventLimit = kFirstSignalEvent + kSignalCount;
  /// HandleMovieCommand's answers.
  static constexpr int32_t kCommandTaken = 0;
  static constexpr int32_t kNotTaken = -1;

  explicit NsScaleformMovieController(ScriptType* type);
  ~NsScaleformMovieController() override;

  /// Starts as every core object does, then counts as started.
  void Init() override;
  /// A started controller raises its stopped event first; an attached one waits again when
  /// its entry says so.
  void Reset() override;
  /// The core update, then the update event with the time step.
  void Update(float timeStep) override;

  /// Binds to a movie and its entry; a null movie keeps the waiting flag and path.
  void SetMovie(IScaleformMovieInstance* movie, const ScaleformScriptEntry* entry) override;
  /// A movie call: -1 when the entry's call-name prefix does not begin the name; else the
  /// external-call event's answer with the name less its prefix and the values as a script
  /// array of Flash values (-1 when the class's state leaves the event unanswered).
  int32_t HandleExternalCall(const char* name, const flashkit::Value* args, uint32_t count) override;
  /// "onASAPIReady" starts the controller once its movie is ready and ends its wait (0);
  /// every other command answers -1.
  int32_t HandleMovieCommand(const char* name, const flashkit::Value* values, uint32_t count);
  /// Raises the bound event with the user object's script object (none for anything else).
  void Bind(void* userObject) override;
  bool IsStarted() const override { return started_; }
  bool IsWaiting() const override { return waiting_; }
  void AddHold() override;
  void DropHold() override;

  /// The menu manager's event for the controllers listed under a menu entry.
  void RaiseMenuEvent(int32_t first, int32_t second);
  /// The five signal operations (0-4), each its own event with the two words.
  void Signal(uint32_t which, uint32_t first, uint32_t second);
  /// Other services answer the controller through this: event 12 with (0, a, b).
  Callback2P<NsScaleformMovieController, void, int, int>& AnswerCallback() { return answer_; }

  IScaleformMovieInstance* Movie() const { return movie_; }
  const ScaleformScriptEntry* Attachment() const { return attachment_; }
  /// The prefix of the controller's variable paths ("" before the first movie).
  const char* Path() const { return path_ != nullptr ? path_ : ""; }

 private:
  void Answer(int a, int b);
  /// Runs the handler of an event position with the words; its int answer, or `unanswered`.
  int32_t RaiseEvent(uint32_t event, uint32_t count, const uint32_t* words, int32_t unanswered = kNotTaken);

  IScaleformMovieInstance* movie_ = nullptr;
  const ScaleformScriptEntry* attachment_ = nullptr;
  bool started_ = false;
  bool waiting_ = false;
  const char* path_ = nullptr;
  Callback2P<NsScaleformMovieController, void, int, int> answer_;
  uint32_t holds_ = 0;
  GCObjectRef hold_;  // the movies' hold: alive while one lists the controller
  int32_t* resultSlot_ = nullptr;  // game heap: an event's answer is written through a script address
};

/// A controller of the script type loaded under a script resource id; null when the type is
/// not loaded or is no movie controller class.
IScaleformController* NewScaleformController(uint32_t scriptResourceId);

/// Records the handler rows of the class's event methods (anew at every bind), and forgets them.
void RecordScaleformControllerEvents(const TypeRecord& controllerClass);
void ForgetScaleformControllerEvents();

}  // namespace zyn
