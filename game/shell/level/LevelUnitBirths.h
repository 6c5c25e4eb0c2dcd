#pragma once
// The first birth pass of a freshly loaded level unit: its intros are queued, their objects
// loaded, and what can be born is born before the level starts; logs how many were born.
//
//   zyn::BirthLevelUnitIntros(*levelUnit);   // the world's loading and birth passes
//   zyn::RunLevelBirthLoop(fakeSteps, 1000);  // the loop alone, over a test's steps

#include <cstdint>

namespace zyn {

struct StreamUnit;

/// What the level's birth loop drives: the world's loading and birth passes in the game.
class LevelBirthSteps {
 public:
  virtual ~LevelBirthSteps() = default;
  /// One loading step; true while the file system has reads outstanding.
  virtual bool PumpLoading() = 0;
  /// One birth pass over the units awaiting theirs and the queued births.
  virtual void RunBirthPasses() = 0;
  /// Births still queued.
  virtual uint32_t PendingBirths() = 0;
  /// The file of an unborn intro's object that has been asked for and has not arrived (the
  /// first such), or null when none is on its way.
  virtual const char* ArrivingObjectFile() = 0;
};

/// How long the level waits on queued births that make no progress before it leaves them to
/// the frames.
inline constexpr uint32_t kLevelBirthStallMicroseconds = 30'000'000;

/// Runs birth passes until no birth is queued, or none can come (nothing loading and no
/// object file on its way), or the births made no progress for `stallMicroseconds`. The
/// loop waits on the loads, not on a count of passes: a slow disk or a loaded machine only
/// makes the passes many. When the births stop while the file system is idle and an object
/// file is still on its way, the wait is logged as it starts ("[Level] Waiting for object
/// file NAME ..."), once per file however often births between its passes restart the
/// budget, and, when the budget runs out, that the level starts without it. True when no
/// birth is left queued.
bool RunLevelBirthLoop(LevelBirthSteps& steps, uint32_t stallMicroseconds);

/// Runs the level's birth loop for the unit and logs "[Level] Unit NAME: N intros, M
/// instances born, ...".
void BirthLevelUnitIntros(const StreamUnit& unit);

}  // namespace zyn
