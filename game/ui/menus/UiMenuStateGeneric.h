#pragma once
// The standard screen of a Flash panel: on enter it takes its movie (the menu manager's shared
// one, its own lingering one, the state before's when both use the same movie, or a new one),
// tells the panel, builds the navigation model from the panel's answers and takes the movie's
// mouse calls; it moves its selection with the direction codes (a press holds the repeats back
// 300 ms, each repeat 100 ms), selects with 289, and on exit hands its movie to a state that
// uses it, keeps it lingering 0.5 s or destroys it. As an overlay it only closes back to the
// state it was opened over. Each change is announced as "evMenuStateChanged".
//
//   entering:  OnEnter(from, to)  ->  "_root.<clip>.OnEnter"(from, to), "GetNumNavItems", ...
//   leaving:   OnPreExit(from, to, delay) when delayed, then OnExit(from, to)

#include <cstdint>

#include "game/ui/menus/UiMenuStateBase.h"

namespace zyn {

class UiMenuStateGeneric : public UiMenuStateBase {
 public:
  using UiMenuStateBase::UiMenuStateBase;

  bool OnEnter(int32_t from, int32_t to) override;
  void OnPreExit(int32_t from, int32_t to, float delay) override;
  bool OnExit(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnButtonRepeat(int32_t code, int32_t value) override;
  /// The selected item was chosen (289 with something other than the back button selected):
  /// the panel is told ("OnSelect").
  virtual void OnSelect(int32_t index) { SendSelect(index); }
  /// The panel's "GetNumNavItems" answer, cut to an integer and held to the model's size, as
  /// navItemCount; 0 without an answer.
  virtual int32_t GetNumNavItems();

  /// The generic enter followed by 0.75 s without input, the movie kept lingering on exit:
  /// the enter of screens whose panel animates in.
  bool EnterWithInputDelay(int32_t from, int32_t to);
  /// After the selection moved: the highlight follows, repeats wait 0.1 s after a repeat or
  /// 0.3 s after a press, and the move sound plays.
  void AfterMoveFeedback(bool repeat);
  /// Up and down codes only: Navigate, and the feedback when the selection moved.
  void NavigateVertical(int32_t code, bool repeat);
  /// Makes this state the receiver of its movie's calls (once per entry).
  void RegisterMouseHandler();

 private:
  /// The movie this entry runs in, taken as the enter protocol says.
  void TakeMovie(int32_t from);
  /// Tells every child instance of the active movie that the state changed or is left.
  void TellChildInstances(int32_t from, int32_t to, bool exiting) const;
  /// The movie handler of a screen's movie: the call goes to the screen of id `stateId`.
  static int32_t OnScreenMovieCall(IScaleformMovieInstance* movie, const char* method, const flashkit::Value* args,
                                   uint32_t count, uint32_t stateId);

  bool mouseHandlerRegistered_ = false;
};

}  // namespace zyn
