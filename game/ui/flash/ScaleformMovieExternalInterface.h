#pragma once
// Routes the calls a movie makes to the game: first to the instance's script controllers
// (never the four mouse notifications), then to the creator's handler, and when the handler
// does not take the call (-1, or no handler) to the built-in calls every movie may use.

#include <cstdint>

#include "game/ui/flash/ScaleformCallHandler.h"
#include "platform/flash/KitInterfaces.h"

namespace zyn {

class IScaleformMovieInstance;
class ScaleformMovieInstance;


class ScaleformMovieExternalInterface final : public flashkit::ExternalInterface {
 public:
  /// The handler's answer when it did not take the call.
  static constexpr int32_t kNotTaken = -1;

  ScaleformMovieExternalInterface(ScaleformCallHandler handler, ScaleformMovieInstance* instance, uint32_t value)
      : handler_(handler), instance_(instance), value_(value) {}

  void Callback(flashkit::MovieView* view, const char* method, const flashkit::Value* args, uint32_t count) override;
  void SetHandler(ScaleformCallHandler handler, uint32_t value) {
    handler_ = handler;
    value_ = value;
  }
  ScaleformCallHandler Handler() const { return handler_; }
  uint32_t HandlerValue() const { return value_; }

 private:
  ScaleformCallHandler handler_;
  ScaleformMovieInstance* instance_;
  uint32_t value_;
};

}  // namespace zyn
