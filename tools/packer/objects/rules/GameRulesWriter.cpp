/*
 * Turns the rules statements of a game mode into a GameRulesContents, then lays that out as a
 * component record with its lists behind it. ReadGameRulesLine takes one statement at a time;
 * scalar statements overwrite their fields, while list statements append, so list order is line
 * order. AppendGameRulesComponent belongs after the last statement, because it takes its counts
 * from what has been gathered by then. The hasSub flag links the two halves: the scoring, team,
 * bonus and rewards statements set it, and without it no sub-record is written.
 */
#include "tools/packer/objects/rules/GameRulesWriter.h"

#include <cstddef>

#include "tools/packer/script/SourceLines.h"

namespace packer {
namespace {

constexpr long long kByte = 0xFF;
// The largest signed 32-bit value, 2147483647. Where -kWord is the lower bound the range is
// symmetric, so -2147483648 falls just outside it.
constexpr long long kWord = 0x7FFFFFFF;
constexpr long long kTeamIds = 12;

// The enable byte of a rule's name; null for a name no rule has.
uint8_t* EnableByte(zyn::GameRulesComponent& settings, const std::string& name) {
  // The result points into the caller's settings, so writing through it switches the rule on in
  // the contents being read. Names match exactly, case included.
  if (name == "timed") return &settings.enableTimedGameplay;
  if (name == "point-tracker") return &settings.enablePointTracker;
  if (name == "queen") return &settings.enableQueenOfTheHill;
  if (name == "coop") return &settings.enableCoop;
  if (name == "alliance") return &settings.enableUnlikelyAlliance;
  if (name == "respawn") return &settings.enableRespawn;
  if (name == "elimination") return &settings.enableTeamElimination;
  if (name == "superdude") return &settings.enableSuperdude;
  return nullptr;
}

// Bytes are only set here, not cleared, so several rules-enable lines add up and a repeated name
// changes nothing. Names ahead of an unknown one stay enabled: "timed foo" fails with
// enableTimedGameplay already 1.
bool EnableLine(std::istringstream& in, zyn::GameRulesComponent& settings, std::string* problem) {
  std::string name;
  bool any = false;
  while (in >> name) {
    uint8_t* enable = EnableByte(settings, name);
    if (enable == nullptr) return Fail(problem, "rules-enable: no rule is called " + name);
    *enable = 1;
    any = true;
  }
  return any ? true : Fail(problem, "expected rules-enable NAME ...");
}

bool TeamLine(std::istringstream& in, GameRulesContents* rules, std::string* problem) {
  // Filled as a local and stored only once the whole line has parsed, so a refused line adds no
  // team.
  zyn::RulesTeamEntry team;
  if (!Read(in, &team.teamId, 0, kTeamIds) || !Read(in, &team.targetKind, 0, 1) || !Read(in, &team.targetParameter, 0, kWord) ||
      !Read(in, &team.endsRoundOnTarget, 0, 1) || !AtEnd(in))
    return Fail(problem, "expected rules-team ID(0-12) TARGET-KIND(0-1) PARAMETER ENDS(0-1)");
  rules->teams.push_back(team);
  // Teams hang from the sub-record; without the flag they would be gathered but not written.
  rules->hasSub = true;
  return true;
}

}  // namespace

// Expects the stream to stand just past the keyword. Scalar fields are read straight into the
// contents, so a line refused halfway can leave its earlier fields changed; a caller should drop
// the contents after a failure.
bool ReadGameRulesLine(const std::string& keyword, std::istringstream& in, GameRulesContents* rules, std::string* problem) {
  zyn::GameRulesComponent& s = rules->settings;
  zyn::RulesSubRecord& sub = rules->sub;
  if (keyword == "rules-pause")
    return Read(in, &s.endOfRoundPauseSeconds, 0, kWord) && AtEnd(in) ? true : Fail(problem, "expected rules-pause SECONDS");
  // The order is A C B D F, not alphabetical: "1 0 1 0 0" sets optionA and optionB and clears
  // optionC. The && chain reads strictly left to right, so reordering it changes the line's
  // format.
  if (keyword == "rules-options")
    return Read(in, &s.optionA, 0, 1) && Read(in, &s.optionC, 0, 1) && Read(in, &s.optionB, 0, 1) &&
                   Read(in, &s.optionD, 0, 1) && Read(in, &s.optionF, 0, 1) && AtEnd(in)
               ? true
               : Fail(problem, "expected rules-options A C B D F (each 0 or 1)");
  if (keyword == "rules-enable") return EnableLine(in, s, problem);
  if (keyword == "rules-respawn")
    return Read(in, &s.respawnStrategyKind, 0, 2) && Read(in, &s.respawnSeconds, 0, kWord) && AtEnd(in)
               ? true
               : Fail(problem, "expected rules-respawn KIND(0-2) SECONDS");
  if (keyword == "rules-weights") {
    // The array's own length decides how many weights are required; a shorter line fails in the
    // loop and a longer one at AtEnd.
    for (int32_t& weight : s.respawnWeights)
      if (!Read(in, &weight, -kWord, kWord)) return Fail(problem, "expected rules-weights and six weights");
    return AtEnd(in) ? true : Fail(problem, "expected rules-weights and six weights");
  }
  if (keyword == "rules-option") {
    zyn::RulesOptionDescriptor option;
    if (!Read(in, &option.kind, 1, 2) || !Read(in, &option.defaultValue, -kWord, kWord) || !AtEnd(in))
      return Fail(problem, "expected rules-option KIND(1-2) DEFAULT");
    rules->options.push_back(option);
    return true;
  }
  // Only the range is tested, not whether such an option exists, so this line may come before or
  // after the rules-option lines it counts.
  if (keyword == "rules-match-length")
    return Read(in, &s.matchLengthOption, -1, kWord) && AtEnd(in) ? true : Fail(problem, "expected rules-match-length INDEX");
  if (keyword == "rules-self-revives") {
    // A separate byte marks the limit as given, so a limit of 0 is still recorded as a limit.
    s.selfReviveLimitSet = 1;
    return Read(in, &s.selfReviveLimit, 0, kWord) && AtEnd(in) ? true : Fail(problem, "expected rules-self-revives LIMIT");
  }
  if (keyword == "rules-mutator") {
    uint32_t id = 0;
    // The bound is the full unsigned range, wider than kWord, so ids with the top bit set are
    // accepted.
    if (!Read(in, &id, 0, 0xFFFFFFFFLL) || !AtEnd(in)) return Fail(problem, "expected rules-mutator ID");
    rules->mutators.push_back(id);
    return true;
  }
  if (keyword == "rules-scoring") {
    // Set before the numbers are read; even a line of zeros asks for a sub-record.
    rules->hasSub = true;
    return Read(in, &sub.scoringMode, 0, 1) && Read(in, &sub.roundInfoFactor, 0, kWord) && AtEnd(in)
               ? true
               : Fail(problem, "expected rules-scoring MODE(0-1) FACTOR");
  }
  if (keyword == "rules-team") return TeamLine(in, rules, problem);
  if (keyword == "rules-bonus") {
    rules->hasSub = true;
    return Read(in, &sub.winnerBonus, -kWord, kWord) && Read(in, &sub.loserBonus, -kWord, kWord) &&
                   Read(in, &sub.noDeathsBonus, -kWord, kWord) && Read(in, &sub.shutoutBonus, -kWord, kWord) && AtEnd(in)
               ? true
               : Fail(problem, "expected rules-bonus WINNER LOSER NO-DEATHS SHUTOUT");
  }
  if (keyword == "rules-rewards") {
    rules->hasSub = true;
    return ReadFloat(in, &sub.experienceMultiplier) && ReadFloat(in, &sub.salvageMultiplier) &&
                   Read(in, &sub.minimumExperience, 0, kWord) && Read(in, &sub.minimumSalvage, 0, kWord) && AtEnd(in)
               ? true
               : Fail(problem, "expected rules-rewards EXPERIENCE SALVAGE MIN-EXPERIENCE MIN-SALVAGE");
  }
  return Fail(problem, "unknown rules statement " + keyword);
}

// Appends in a fixed order: component, options, mutators, sub-record, teams. With two options, no
// mutators and one team, the component is followed by the option array, the sub-record and the
// team array, and the mutators pointer stays null.
uint32_t AppendGameRulesComponent(ByteLayout& out, const GameRulesContents& rules) {
  using zyn::GameRulesComponent;
  using zyn::RulesSubRecord;
  // The record goes without its pointer words; each list follows it and is pointed at.
  GameRulesComponent settings = rules.settings;
  settings.options = nullptr;
  settings.mutators = nullptr;
  settings.subRecord = nullptr;
  // Counts come from the vectors, overriding whatever the settings hold, so they agree with the
  // arrays appended below.
  settings.optionCount = static_cast<uint32_t>(rules.options.size());
  settings.mutatorCount = static_cast<uint32_t>(rules.mutators.size());
  const uint32_t at = out.Append(sizeof settings);
  out.Put(at, settings);
  // Pointers are made only for lists with entries; an empty one keeps its null pointer and a count
  // of 0.
  if (!rules.options.empty()) out.Point(at + offsetof(GameRulesComponent, options), out.AppendArray(rules.options));
  if (!rules.mutators.empty()) out.Point(at + offsetof(GameRulesComponent, mutators), out.AppendArray(rules.mutators));
  if (rules.hasSub) {
    RulesSubRecord sub = rules.sub;
    // The same treatment one level down: the copy's pointer is cleared and its count derived, then
    // the team array is tied to the sub-record's offset rather than the component's.
    sub.teams = nullptr;
    sub.teamCount = static_cast<uint32_t>(rules.teams.size());
    const uint32_t subAt = out.Append(sizeof sub);
    out.Put(subAt, sub);
    out.Point(at + offsetof(GameRulesComponent, subRecord), subAt);
    if (!rules.teams.empty()) out.Point(subAt + offsetof(RulesSubRecord, teams), out.AppendArray(rules.teams));
  }
  return at;
}

}  // namespace packer
