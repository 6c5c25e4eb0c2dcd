/*
 * Gives the flow choices their starting state: nothing chosen or committed.
 */
#include "game/ui/menus/MenuFlowGlobals.h"

namespace zyn {

bool SaveSlotContinueMode = false;
bool ChapterReplayActive = false;
int32_t SelectedChapterIndex = kNoChapter;
bool NewGameStarting = false;

}  // namespace zyn
