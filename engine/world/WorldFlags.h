#pragma once
// The world's flags as the game flow sets them: paused, in a session, a level started, and
// the start point the level begins at with the one before it.
//
//   zyn::GetWorldFlags().paused = 1;                      // PauseGame
//   zyn::GetWorldFlags().PushStartPointName("spawn_b");   // the benchmark's start point
//   zyn::SetShellString("spawn_a");                        // the second name alone

#include <cstdint>

namespace zyn {

/// Room of a start-point name.
constexpr uint32_t kStartPointNameSize = 256;

/// Bit of the global flag word: instances that carry no player answer every family query 0.
inline constexpr uint32_t kWorldFlagNonPlayersAnswerZero = 1u << 20;

struct WorldFlags {
  /// A non-empty current start point moves to the previous one and the name (cut to fit)
  /// becomes current; an empty name clears it that way.
  void PushStartPointName(const char* name);

  uint8_t paused = 0;            ///< the world's paused flag
  uint8_t inSession = 0;         ///< the world's session flag
  uint8_t levelStartMarker = 0;  ///< set when a level starts
  uint32_t globalFlags = 0;      ///< the world's global flag word
  char startPointName[kStartPointNameSize] = {};
  char previousStartPointName[kStartPointNameSize] = {};
};

/// The world's flags (main thread only).
WorldFlags& GetWorldFlags();

/// Copies text (cut to fit; null as empty) into the second of the two start-point names,
/// leaving the current one as it is.
void SetShellString(const char* text);

}  // namespace zyn
