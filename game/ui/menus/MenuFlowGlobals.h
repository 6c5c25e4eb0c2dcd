#pragma once
// The process-wide choices the front end makes and the save system and game flow read: the
// player continues from a save, a chapter replay was chosen and which chapter, and a new game
// was committed. Main thread.
//
//   zyn::ChapterReplayActive = true;  zyn::SelectedChapterIndex = 3;

#include <cstdint>

namespace zyn {

/// No chapter chosen.
inline constexpr int32_t kNoChapter = -1;
/// The save slot of the last campsite save.
inline constexpr int32_t kCampsiteSaveSlot = 201;

/// The player chose to continue from a save.
extern bool SaveSlotContinueMode;
/// A chapter replay was chosen: game saves, profile saves and slot deletes stop.
extern bool ChapterReplayActive;
/// The chapter chosen to replay; kNoChapter for none.
extern int32_t SelectedChapterIndex;
/// A new game was committed; the game flow takes and clears it.
extern bool NewGameStarting;

}  // namespace zyn
