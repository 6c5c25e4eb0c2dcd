#pragma once
// What an NPC notices without its sight cones: characters pressing against its body (two
// debounced flags the go-to action reads) and a player aiming at it, which it may dodge once
// its reaction time has run out, then waits a cooldown. The NPC component keeps one record;
// EvaluateProxyContacts and UpdateAimEvade (NpcContacts.cpp, NpcAimEvade.cpp) step it.
//
//   if (npc.awareness.playerAhead.current != 0) ...   // no walking plan now

#include <cstdint>

/// A flag whose new value becomes `pending` at once and `current` only once `timer` has run
/// down (seconds).
struct DebouncedFlag {
  uint8_t current = 0;
  uint8_t pending = 0;
  float timer = -1.0f;

  /// Counts `dt` off while a change is pending; the change lands when the timer runs out.
  void Step(float dt);
  /// Makes `value` pending when it is not pending already: it lands 0.25 s later when it
  /// sets the flag, 1 s later when it clears it.
  void Offer(bool value);
};

struct NpcAwareness {
  /// Values of `aimEvadeState`.
  static constexpr int32_t kIdle = 0;
  static constexpr int32_t kAimedAt = 1;
  static constexpr int32_t kAimLost = 2;
  static constexpr int32_t kCooldown = 3;

  DebouncedFlag playerAhead;  ///< a player touches it in its direction of movement
  DebouncedFlag npcAhead;     ///< an NPC touches it ahead, within 75 degrees of its facing
  bool proxyMayPush = true;   ///< the contacts' answer to the proxy update this frame

  float aimEvadeAngle = 0.0f;          ///< degrees: the last dodge's aim angle
  int32_t aimEvadeHitPrimitive = 0;    ///< the last dodge's aimed hit primitive
  uint32_t aimEvadeGraceUntil = 0;     ///< game ms: the end of the grace while the aim is lost
  uint32_t aimEvadeCooldownUntil = 0;  ///< game ms: the end of the cooldown
  uint32_t aimEvadeReactAt = 0;        ///< game ms: the earliest dodge
  int32_t aimEvadeState = kIdle;
  uint8_t aimEvadeSuppressed = 0;      ///< set while a heroic attack runs: no aiming player is looked for
  uint32_t aimEvadeNextCheck = 0;      ///< game ms
  bool aimEvadeEnabled = true;
};
