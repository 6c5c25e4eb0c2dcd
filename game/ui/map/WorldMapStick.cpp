// The status menu's map per frame: the left stick goes to the movie when it moves (held at
// rest while a notification is up), and the map-scroll sound plays while the movie scrolls,
// its variable 1 following the scroll speed.
#include "game/ui/flash/IScaleformMovieInstance.h"
#include "game/ui/map/WorldMap.h"
#include "game/ui/map/WorldMapServices.h"

namespace zyn {
namespace {

using flashkit::Value;

constexpr char kSpeedPath[] = "_root.status_mc.fast_travel_mc.map_mc.speed";
constexpr double kScrollingSpeed = 0.01;
constexpr uint32_t kSpeedVariable = 1;
constexpr int32_t kScrollStopReason = 4;

// The stick last sent, shared by every map movie as the movie keeps one position.
struct SentStick {
  float x = 0.0f;
  float y = 0.0f;
};
SentStick& LastSentStick() {
  static SentStick sent;
  return sent;
}

}  // namespace

void WorldMap::ForgetSentStick() { LastSentStick() = {}; }

void WorldMap::UpdateStickAndScrollSound() {
  IScaleformMovieInstance* movie = Movie();
  if (movie == nullptr || mode_ == kModeFastTravel) return;
  WorldMapServices& game = GetWorldMapServices();
  float x = 0.0f, y = 0.0f;
  if (!game.ReadLeftStick(&x, &y)) return;
  // Held at rest while a notification is up: one (0, 0), then nothing until the stick moves
  // with the notification gone.
  if (game.IsNotificationShown()) x = y = 0.0f;
  SentStick& sent = LastSentStick();
  if (x != sent.x || y != sent.y) {
    sent = {x, y};
    const Value stick[] = {Value(static_cast<double>(x)), Value(static_cast<double>(y))};
    movie->Invoke("_root.SetLeftStickPos", nullptr, stick, 2, "");
  }
  speed_ = Value();
  movie->GetVariable(&speed_, kSpeedPath, "");
  if (speed_.IsNumber() && speed_.GetNumber() > kScrollingSpeed) {
    if (scrollSound_.Get() == nullptr && settings_.scrollSoundId != 0)
      PlaySoundById(&scrollSound_, settings_.scrollSoundId);
    if (SoundOwner* sound = scrollSound_.Get()) sound->FloatVariable(kSpeedVariable) = static_cast<float>(speed_.GetNumber());
    return;
  }
  StopScrollSound();
}

void WorldMap::StopScrollSound() {
  if (SoundOwner* sound = scrollSound_.Get()) {
    sound->Stop(kScrollStopReason);
    scrollSound_.Reset();
  }
}

}  // namespace zyn
