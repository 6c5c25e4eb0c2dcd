// The pad-shock proximity of a local player and the global list of pad-shock sources.

#include "game/player/progression/PadShockProximity.h"

#include <algorithm>

#include "engine/instance/Instance.h"
#include "game/player/Player.h"

namespace zyn {
namespace {

// Built on first use, so a source with static lifetime can register whatever the initialization
// order, and the list outlives it on exit.
Array<PadShockSource*>& Sources() {
  static Array<PadShockSource*> sources;
  return sources;
}

// No input layer to play on.
class LeastPadShockOutput final : public PadShockOutput {
 public:
  void Play(int32_t, uint32_t, uint32_t) override {}
};

}  // namespace

PadShockSource::PadShockSource() { Sources().PushBack(this); }

PadShockSource::~PadShockSource() {
  Array<PadShockSource*>& sources = Sources();
  for (uint32_t i = 0; i < sources.Count(); ++i)
    if (sources[i] == this) {
      sources.EraseAt(i);
      break;
    }
}

const Array<PadShockSource*>& GetPadShockSources() { return Sources(); }

ServiceSlot<PadShockOutput>& PadShockOutputSlot() {
  // Declared before the slot, which is constructed from it.
  static LeastPadShockOutput least;
  static ServiceSlot<PadShockOutput> slot(least);
  return slot;
}

void PadShockProximity::Update() {
  // Counts while disabled too, so searches and pulses follow the running frame count and not the
  // moment of enabling.
  ++frameCounter;
  if (enabled == 0) return;
  if (searchNow != 0 || frameCounter % kSearchInterval == 0) {
    searchNow = 0;
    // The search leaves current untouched when no source qualifies, so without this the old one
    // would stay.
    current = nullptr;
    FindNearestSource();
  }
  if (current == nullptr || player == nullptr || IsBeyondOuterRadius()) return;
  namespace field = PlayerRecordField;
  // With an outer radius of 10, an inner of 4 and a distance of 6, 36 is not above 100 but is
  // above 16, so the outer effect plays. A distance equal to a radius counts as within it.
  if (IsBeyondInnerRadius()) {
    if (IsPulseStepA()) StartPadShock(player->data.U16(field::kPadShockOuterEffect));
  } else if (IsPulseStepB()) {
    StartPadShock(player->data.U16(field::kPadShockInnerEffect));
  }
}

void PadShockProximity::FindNearestSource() {
  if (player == nullptr || player->instance == nullptr) return;
  float nearest = kNoSource;
  for (PadShockSource* source : Sources()) {
    if (!source->enabled || !source->IsRelevantTo(*player->instance)) continue;
    const float distance = DistanceSquaredTo(source);
    // The null test accepts the first qualifying source whatever its distance; later ones must be
    // strictly nearer.
    if (current == nullptr || distance < nearest) {
      current = source;
      nearest = distance;
    }
  }
}

float PadShockProximity::DistanceSquaredTo(const PadShockSource* source) const {
  if (source == nullptr || player == nullptr || player->instance == nullptr) return kNoSource;
  const Vector3 at = source->GetPosition();
  const Vector3& from = player->instance->position;
  const float dx = at.x - from.x, dy = at.y - from.y, dz = at.z - from.z;
  return dx * dx + dy * dy + dz * dz;
}

// Compares squares, which spares a square root. With no player or no current source the distance
// is kNoSource, which lies beyond any ordinary radius.
bool PadShockProximity::IsBeyond(uint32_t radiusField) const {
  const float radius = player != nullptr ? player->data.F32(radiusField) : 0.0f;
  return DistanceSquaredTo(current) > radius * radius;
}

bool PadShockProximity::IsBeyondOuterRadius() const { return IsBeyond(PlayerRecordField::kPadShockOuterRadius); }
bool PadShockProximity::IsBeyondInnerRadius() const { return IsBeyond(PlayerRecordField::kPadShockInnerRadius); }

bool PadShockProximity::IsPulseStep(uint32_t periodField) const {
  const uint32_t period = player != nullptr ? player->data.U16(periodField) : 0;
  // The lower limit also prevents a modulo by zero: a period of 0 becomes 4 and pulses on frames
  // 4, 8 and 12, while a period of 10 pulses on 10 and 20.
  return frameCounter % std::max(kShortestPeriod, period) == 0;
}

bool PadShockProximity::IsPulseStepA() const { return IsPulseStep(PlayerRecordField::kPadShockOuterPeriod); }
bool PadShockProximity::IsPulseStepB() const { return IsPulseStep(PlayerRecordField::kPadShockInnerPeriod); }

void PadShockProximity::StartPadShock(uint32_t effect) const {
  if (player != nullptr) GetPadShockOutput().Play(player->GetInputDeviceIndex(), effect, PadShockOutput::kProximityKind);
}

// Does nothing for a player who is not locally controlled. Enabling does not request a search, so
// unless searchNow is set the next one waits for a multiple of 30 frames.
void Player::SetPadShockEnabled(uint8_t on) {
  if (controlKind == kControlLocal) padShock.enabled = on;
}

}  // namespace zyn
