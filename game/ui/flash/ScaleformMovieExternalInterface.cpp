/*
 * Passes a call made from inside a movie on to game code, stage by stage. The controllers' answer
 * is dropped, so a method one of them has handled still reaches the handler; only the handler's
 * answer keeps a call from the built-in calls.
 */
#include "game/ui/flash/ScaleformMovieExternalInterface.h"

#include <cstring>

#include "game/ui/flash/ScaleformMovieInstance.h"

namespace zyn {
namespace {

// The mouse notifications go to the handler and the built-in calls, never to the scripts.
constexpr const char* kMouseNotifications[] = {"onmousepress", "onmouserollover", "onmouserollout",
                                               "onmousereleased"};

bool IsMouseNotification(const char* method) {
  for (const char* name : kMouseNotifications)
    if (std::strcmp(method, name) == 0) return true;
  return false;
}

}  // namespace

void ScaleformMovieExternalInterface::Callback(flashkit::MovieView*, const char* method, const flashkit::Value* args,
                                               uint32_t count) {
  // strcmp needs a method name, and every later stage but the handler goes through the instance.
  if (method == nullptr || instance_ == nullptr) return;
  if (!IsMouseNotification(method)) instance_->ForwardCallToScripts(method, args, count);
  if (handler_ != nullptr && handler_(instance_, method, args, count, value_) != kNotTaken) return;
  instance_->HandleBuiltInCall(method, args, count);
}

}  // namespace zyn
