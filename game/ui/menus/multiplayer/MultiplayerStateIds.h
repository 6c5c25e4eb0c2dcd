/*
 * Gives the multiplayer screens one shared set of numbers for three separate purposes: signed ids
 * and input codes that are compared whole, unsigned event values that each occupy one bit, and
 * waits in seconds. Nothing here runs or holds state. Being inline constexpr, the constants can be
 * included by many source files without clashing at link time.
 */
#pragma once
// The ids of the multiplayer menus' states, the session events they act on and their shared
// timings.

#include <cstdint>

namespace zyn {

// The ids are distinct but not contiguous: 19 is followed by 21, and 28 by 31. A gap here does not
// show that a number is free.
inline constexpr int32_t kMenuStateMultiplayerHub = 19;
inline constexpr int32_t kMenuStateMpLeaderboards = 21;
inline constexpr int32_t kMenuStateCoop = 24;
inline constexpr int32_t kMenuStateCustomMatchMode = 25;
inline constexpr int32_t kMenuStateCustomMatchMap = 26;
inline constexpr int32_t kMenuStateFindMatchMode = 27;
inline constexpr int32_t kMenuStateFindMatchRanking = 28;
inline constexpr int32_t kMenuStateMatchOptions = 31;
inline constexpr int32_t kMenuStateSearching = 32;
inline constexpr int32_t kMenuStateSearchResults = 33;
inline constexpr int32_t kMenuStateMpLobby = 34;
inline constexpr int32_t kMenuStateMpCharacterProfile = 47;
inline constexpr int32_t kMenuStateMpCharacterSelection = 48;
inline constexpr int32_t kMenuStateScoreResults = 53;
inline constexpr int32_t kMenuStateResultsGameOver = 54;
inline constexpr int32_t kMenuStateResultsGameOverIndividual = 64;
inline constexpr int32_t kMenuStateScoreResultsIndividual = 65;
inline constexpr int32_t kMenuStateWeaponLoadoutsOverview = 66;
inline constexpr int32_t kMenuStatePrimaryWeaponEditView = 67;
inline constexpr int32_t kMenuStateSecondaryWeaponEditView = 68;
inline constexpr int32_t kMenuStateThrownEditView = 69;
inline constexpr int32_t kMenuStateBoosterEditView = 70;
inline constexpr int32_t kMenuStateRelicEditView = 71;
inline constexpr int32_t kMenuStateSkinEditView = 72;
inline constexpr int32_t kMenuStateLoadoutSelector = 73;
inline constexpr int32_t kMenuStateMpAccolades = 74;
inline constexpr int32_t kMenuStatePlayerProfile = 75;
inline constexpr int32_t kMenuStateRoundHighlights = 77;
inline constexpr int32_t kMenuStateMatchFound = 78;
inline constexpr int32_t kMenuStateMatchFoundQuick = 79;
inline constexpr int32_t kMenuStateSearchingQuick = 80;
/// The front end's neighbouring tabs.
inline constexpr int32_t kMenuStateMpExtras = 6;
// These tab ids lie in the same number range as the states above, so a new state must avoid 6 and
// 7 too.
inline constexpr int32_t kMenuStateMpOptions = 7;

/// The page buttons and the friends-list button.
inline constexpr int32_t kMpCodePreviousPage = 296;
// The accolades screen turns this code into a step of +1 through its categories, and the
// previous-page code into -1.
inline constexpr int32_t kMpCodeNextPage = 297;
inline constexpr int32_t kMpCodeFriends = 301;

/// Session events the multiplayer screens act on.
inline constexpr uint32_t kSessionPlayerLeft = 0x2;
// One bit per event lets a single word carry several at once, to be tested with a bitwise and:
// 0x1000 | 0x8000 is 0x9000 and matches both failures.
inline constexpr uint32_t kSessionCreationFailed = 0x1000;
inline constexpr uint32_t kSessionCreationCancelled = 0x2000;
inline constexpr uint32_t kSessionSearchFound = 0x4000;
inline constexpr uint32_t kSessionSearchFailed = 0x8000;
inline constexpr uint32_t kSessionLobbyEntered = 0x10000;
// This bit is separate from the plain leave event, so a test for one does not match the other.
inline constexpr uint32_t kSessionLeftWithReason = 0x20000;
inline constexpr uint32_t kSessionLeft = 0x40000;
inline constexpr uint32_t kSessionReadyFlagsChanged = 0x80000;
inline constexpr uint32_t kSessionDiscoveryEvent = 0x200000;
inline constexpr uint32_t kSessionDiscoveryFailed = 0x400000;
inline constexpr uint32_t kSessionDiscoveryClosed = 0x800000;

/// The directions a re-shown highlight animates in.
inline constexpr int32_t kHighlightUpward = -1;
inline constexpr int32_t kHighlightDownward = 1;

/// Input waits after a screen changes.
inline constexpr float kMpAcceptLockSeconds = 0.3f;
inline constexpr float kMpBackLockSeconds = 0.3f;
// Two and a half times the accept and back waits.
inline constexpr float kMpTabSwitchLockSeconds = 0.75f;
/// The character screens slide in.
inline constexpr float kMpCharacterScreenDelay = 0.35f;

}  // namespace zyn
