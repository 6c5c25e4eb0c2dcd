#pragma once
// The damage records a seize move's damage description builds: one of its two alternatives,
// applied or only previewed, and the move's own damage.
//
//   if (!zyn::WouldSeizeDamageKill(defender, moveDamage, 0))
//     zyn::ApplySeizeDamage(defender, moveDamage, attacker, 0);

#include <cstdint>

namespace zyn {

class Instance;
struct DamageInfo;
struct SeizeDamageSpec;

/// Fills a fresh record with the move's damage alternative 0 or 1 against the target (source:
/// the attacker; null leaves the source empty and takes the target's facing as the direction).
void BuildSeizeDamage(Instance* target, const SeizeDamageSpec& description, Instance* source, uint32_t alternative,
                      DamageInfo& damage);
/// Delivers the alternative to the target's health (nothing without one, or for an amount of
/// 0 or less).
void ApplySeizeDamage(Instance* target, const SeizeDamageSpec* description, Instance* source, uint32_t alternative);
/// True when the alternative, previewed without a source, leaves the target below 1 health.
bool WouldSeizeDamageKill(Instance* target, const SeizeDamageSpec* description, uint32_t alternative);
/// Delivers the move's own damage (nothing at an amount of 0 or less).
void ApplySeizeMoveDamage(Instance* target, const SeizeDamageSpec* description, Instance* source);

}  // namespace zyn
