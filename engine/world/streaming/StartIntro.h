#pragma once
// Where the player starts in a unit: the placement the saved game-state record names when the
// unit is the saved one and still holds it, else the unit's default start placement.
//
//   const zyn::SavedStartPoint saved = {savedUnitId, savedIntroId};
//   if (const zyn::IntroRecord* start = zyn::ChooseStartIntro(*unit, &saved)) ...

#include <cstdint>

namespace zyn {

struct IntroRecord;
struct StreamUnit;

/// The unit and placement the saved game-state record keeps.
struct SavedStartPoint {
  int32_t unitId;
  uint32_t introId;  ///< the placement's unique id
};

/// The unit's default start intro index of none.
inline constexpr uint16_t kNoDefaultStartIntro = 0xFFFF;

/// The saved placement when `saved` names this unit and the unit holds it; else the unit's
/// default start intro (null for none, or an index beyond the unit's intro list).
const IntroRecord* ChooseStartIntro(const StreamUnit& unit, const SavedStartPoint* saved);

}  // namespace zyn
