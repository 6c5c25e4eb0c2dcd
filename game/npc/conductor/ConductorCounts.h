#pragma once
// What the battle conductor granted and refused in a run, for the log's summary line.
//
//   ++conductor.counts.channelsGranted;
//   LogConductorSummary(BattleConductor::Get());

#include <cstdint>

struct ConductorCounts {
  uint32_t assaultersAdmitted = 0;
  uint32_t assaultersRefused = 0;
  uint32_t channelsGranted = 0;
  uint32_t channelsRefused = 0;
  uint32_t tokensTaken = 0;
};

class BattleConductor;

/// "[NPC] conductor: assaulters admitted M / refused N, records R, claimants active A / waiting
/// W, channels granted G / refused F, tokens T" (records and claimants as they stand now).
void LogConductorSummary(const BattleConductor& conductor);
