/*
 * Turns the saved records of an arriving unit into queued births. The store passes raw bytes to a
 * visitor, which decodes them and replays each record that decodes. The replay finds the record's
 * placement in the unit, takes over the saved position and then tests whether the birth is due.
 * The position comes first because the distance tests measure from where the instance will stand.
 */
#include "engine/world/units/UnitSavedRecordReplay.h"

#include "engine/instance/lifecycle/BirthQueues.h"
#include "engine/instance/lifecycle/IntroBirth.h"
#include "engine/instance/lifecycle/SavedBirthRecord.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/streaming/StreamingFocus.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/instance/units/UnitData.h"
#include "engine/world/imf/ImfStreamingManager.h"
#include "engine/world/units/UnitActivationManager.h"

namespace zyn {

namespace {

// A saved position that differs from the placement's becomes its alternative position.
void TakeSavedPosition(const SavedBirthRecord& saved, const StreamUnit& unit, IntroRecord& intro) {
  if (!saved.hasPosition) return;
  const StoredVector* origin = GetUnitOrigin(unit);
  // Saved positions are relative to the unit's origin: with an origin x of 100, a saved x of 5 is
  // compared and stored as 105.
  const float p[3] = {saved.position.x + (origin != nullptr ? origin->x : 0.0f),
                      saved.position.y + (origin != nullptr ? origin->y : 0.0f),
                      saved.position.z + (origin != nullptr ? origin->z : 0.0f)};
  // The comparison is exact, and on a match the flag is left alone, so PlacedAt goes on reading
  // the same position as before.
  if (p[0] == intro.position[0] && p[1] == intro.position[1] && p[2] == intro.position[2]) return;
  intro.alternativePosition[0] = p[0];
  intro.alternativePosition[1] = p[1];
  intro.alternativePosition[2] = p[2];
  intro.sceneFlags |= kIntroUsesAlternativePosition;
}

const float* PlacedAt(const IntroRecord& intro) {
  return (intro.sceneFlags & kIntroUsesAlternativePosition) != 0 ? intro.alternativePosition : intro.position;
}

// Height is ignored here, and the test is strict: a zero radius or an empty focus list never
// counts as near.
bool AnyFocusPointNearInPlane(const IntroRecord& intro) {
  const StreamingFocusList& focus = GetStreamingFocusPoints();
  const float* p = PlacedAt(intro);
  const float radiusSquared = intro.activationRadius * intro.activationRadius;
  for (uint32_t i = 0; i < focus.Count(); ++i) {
    const Vector3& f = focus.Point(i).position;
    const float dx = p[0] - f.x, dy = p[1] - f.y;
    if (dx * dx + dy * dy < radiusSquared) return true;
  }
  return false;
}

bool AverageFocusNear(const IntroRecord& intro) {
  const Vector3& f = GetStreamingFocusPoints().averagePosition;
  const float* p = PlacedAt(intro);
  const float dx = p[0] - f.x, dy = p[1] - f.y, dz = p[2] - f.z;
  return dx * dx + dy * dy + dz * dz < intro.activationRadius * intro.activationRadius;
}

struct ReplayContext {
  StreamUnit* unit;
};

void ReplayVisited(const uint8_t* record, uint32_t bytes, void* context) {
  SavedBirthRecord saved;
  if (ReadSavedBirthRecord(record, bytes, saved)) ReplaySavedRecord(saved, *static_cast<ReplayContext*>(context)->unit);
}

}  // namespace

void ReplaySavedRecord(const SavedBirthRecord& saved, StreamUnit& unit) {
  // Other kinds have no placement in the unit to look up, so they are scheduled without an intro.
  if (saved.kind != kSavedPlacedInstance) {
    ScheduleSavedBirth(saved, nullptr);
    return;
  }
  IntroRecord* intro = FindUnitIntro(unit, saved.uniqueId);
  if (intro == nullptr) return;
  if (IsDistanceActivatedUnit(unit)) {
    if ((intro->birthFlags & kIntroBorn) != 0 || (intro->introFlags & kIntroNeverRequested) != 0) return;
    // These skip the distance test, and they return before the saved position is written to the
    // placement.
    if ((intro->introFlags & kIntroRebornAtOnce) != 0) {
      ScheduleSavedBirth(saved, intro);
      return;
    }
    TakeSavedPosition(saved, unit, *intro);
    if (AnyFocusPointNearInPlane(*intro)) ScheduleSavedBirth(saved, intro);
    return;
  }
  TakeSavedPosition(saved, unit, *intro);
  // The position taken above stays in the placement even when the birth is not scheduled now.
  if ((intro->introFlags & kIntroDistanceActivated) != 0 && !AverageFocusNear(*intro)) return;
  if (IsUnitPartActive(unit, intro->part)) ScheduleSavedBirth(saved, intro);
}

void ReplayUnitSavedRecords(StreamUnit& unit) {
  ReplayContext context{&unit};
  SavedBirthRecordStoreSlot().Get().VisitUnitRecords(unit.unitId, ReplayVisited, &context);
}

}  // namespace zyn
