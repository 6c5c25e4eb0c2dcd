#pragma once
// The damage records a seize move's damage description builds: one of its two alternatives,
// applied or only previewed, and the move's own damage.
//
//   if (!zyn::WouldSeizeDamageKill(defender, spec, 0)) zyn::ApplySeizeDamage(defender, spec, attacker, 0);

#include <cstdint>

namespace zyn {

class Instance;
struct DamageInfo;
struct SeizeDamageSpec;

/// Fills a fresh record with alternative 0 or 1 of the spec against the target (source: the
/// attacker; null leaves the source empty and takes the target's facing as the direction).
void BuildSeizeDamage(Instance* target, const SeizeDamageSpec& spec, Instance* source, uint32_t alternative,
                      DamageInfo& damage);
/// Delivers the alternative to the target's health (nothing without one, or for an amount of
/// 0 or less).
void ApplySeizeDamage(Instance* target, const SeizeDamageSpec* spec, Instance* source, uint32_t alternative);
/// True when the alternative, previewed without a source, leaves the target below 1 health.
bool WouldSeizeDamageKill(Instance* target, const SeizeDamageSpec* spec, uint32_t alternative);
/// Delivers the move damage of the spec (nothing at 0 or less).
void ApplySeizeMoveDamage(Instance* target, const SeizeDamageSpec* spec, Instance* source);

}  // namespace zyn
