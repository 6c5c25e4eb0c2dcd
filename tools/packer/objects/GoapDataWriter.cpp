/*
 * Turns goap source lines into a GoapSettingsSource and lays that source out as a settings record
 * with its domain and tables. ReadGoapLine picks a reader by keyword; action, goal and use lines
 * append rows, so their order in the text becomes the order in the tables. The write side works
 * from the top down in one ByteLayout: a fixed-size header is appended, then its tables, and the
 * header is pointed at each by offset. The source is the only link between the two halves, so it
 * has to be filled before AppendGoapSettings runs.
 */
#include "tools/packer/objects/GoapDataWriter.h"

#include <cstddef>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "game/npc/goap/GoapDomainData.h"
#include "game/npc/goap/GoapSettings.h"
#include "tools/packer/script/SourceLines.h"

namespace packer {

namespace {

// Copies the value as a raw word: ReadValue has already settled whether its bits are a float or an
// integer, so no conversion may happen here.
GoapCondition ConditionOf(const GoapConditionSource& source) {
  GoapCondition condition;
  condition.key = source.key;
  condition.value.word = source.value;
  return condition;
}

// Builds the rows in a local vector and appends them in one go, so that they lie side by side and
// the returned offset is that of row 0.
uint32_t WriteActions(ByteLayout& out, const std::vector<GoapActionSource>& actions) {
  std::vector<GoapDomainAction> rows;
  for (const GoapActionSource& action : actions) {
    GoapDomainAction row{};
    row.effect = ConditionOf(action.effect);
    // A source filled in code may hold more preconditions than the row has slots, although
    // ReadAction refuses them. The count is cut to kGoapParamSlots so that the copy loop stays
    // inside the fixed array.
    row.preconditionCount = static_cast<uint32_t>(action.preconditions.size() < kGoapParamSlots ? action.preconditions.size()
                                                                                                 : kGoapParamSlots);
    for (uint32_t i = 0; i < row.preconditionCount; ++i) row.preconditions[i] = ConditionOf(action.preconditions[i]);
    row.nativeClass = action.nativeClass;
    row.flags = action.flags;
    row.scriptClass = action.scriptClass;
    rows.push_back(row);
  }
  return out.AppendArray(rows);
}

uint32_t WriteGoals(ByteLayout& out, const std::vector<GoapGoalSource>& goals) {
  std::vector<GoapDomainGoal> rows;
  for (const GoapGoalSource& goal : goals) {
    GoapDomainGoal row{};
    row.fact = ConditionOf(goal.fact);
    row.nativeKind = goal.nativeKind;
    row.urgent = goal.urgent;
    row.scriptCondition = goal.scriptCondition;
    rows.push_back(row);
  }
  return out.AppendArray(rows);
}

// The table runs over every key, the keys it does not reach of no kind.
uint32_t WriteFactKinds(ByteLayout& out, const GoapDomainSource& domain) {
  // The number of key types sets the length, not the number of facts. With six key types and facts
  // up to key 2, entries 3 to 5 stay kNone; a fact for key 6 or above is dropped.
  std::vector<uint8_t> kinds(domain.keyTypes.size(), static_cast<uint8_t>(GoapFactKind::kNone));
  for (size_t key = 0; key < kinds.size() && key < domain.factKinds.size(); ++key) kinds[key] = domain.factKinds[key];
  return out.AppendArray(kinds);
}

// Appends the header before its tables and returns its offset. The header is addressed by offset
// throughout because the layout grows with each table appended. Counts are written even when zero,
// while a pointer is set only for a table that has rows.
uint32_t WriteDomain(ByteLayout& out, const GoapDomainSource& domain) {
  const uint32_t header = out.Append(sizeof(GoapDomainData));
  out.Put<uint8_t>(header + offsetof(GoapDomainData, boolBase), domain.boolBase);
  out.Put<uint32_t>(header + offsetof(GoapDomainData, keyCount), static_cast<uint32_t>(domain.keyTypes.size()));
  if (!domain.keyTypes.empty()) out.Point(header + offsetof(GoapDomainData, keyTypes), out.AppendArray(domain.keyTypes));
  out.Put<uint32_t>(header + offsetof(GoapDomainData, actionCount), static_cast<uint32_t>(domain.actions.size()));
  if (!domain.actions.empty()) out.Point(header + offsetof(GoapDomainData, actions), WriteActions(out, domain.actions));
  out.Put<uint32_t>(header + offsetof(GoapDomainData, goalCount), static_cast<uint32_t>(domain.goals.size()));
  if (!domain.goals.empty()) out.Point(header + offsetof(GoapDomainData, goals), WriteGoals(out, domain.goals));
  // The fact table is as long as the key table, so without key types there would be nothing to
  // point at.
  if (!domain.factKinds.empty() && !domain.keyTypes.empty())
    out.Point(header + offsetof(GoapDomainData, factKinds), WriteFactKinds(out, domain));
  return header;
}

/// A value word: a float's bits when the text has a point, else an integer.
bool ReadValue(std::istringstream& words, uint32_t* value) {
  std::string text;
  if (!(words >> text)) return false;
  try {
    size_t used = 0;
    // The point alone decides the type: "1.0" stores the float bits 0x3F800000, "1" stores the
    // integer 1, and "-1" stores 0xFFFFFFFF.
    if (text.find('.') != std::string::npos) {
      const float number = std::stof(text, &used);
      memcpy(value, &number, sizeof number);
    } else {
      *value = static_cast<uint32_t>(static_cast<int32_t>(std::stol(text, &used)));
    }
    // Refuses a word that is a number only at its start: "12x" uses two of three characters, and
    // "1e3", having no point, stops at the "e".
    return used == text.size();
  } catch (const std::exception&) {
    // stof and stol throw on text that is no number or is out of their range; returning false lets
    // the caller report the line.
    return false;
  }
}

bool ReadCondition(std::istringstream& words, GoapConditionSource* condition) {
  return static_cast<bool>(words >> condition->key) && ReadValue(words, &condition->value);
}

bool ReadKeys(std::istringstream& words, GoapDomainSource* domain, std::string* problem) {
  // Read into a wide integer first, since extracting straight into a uint8_t would take a single
  // character instead of a number.
  uint32_t boolBase = 0;
  if (!(words >> boolBase) || boolBase > 255) return Fail(problem, "expected goap-keys BOOLBASE TYPE...");
  domain->boolBase = static_cast<uint8_t>(boolBase);
  std::string type;
  while (words >> type) {
    if (type == "truth") domain->keyTypes.push_back(0);
    else if (type == "int") domain->keyTypes.push_back(1);
    else if (type == "float") domain->keyTypes.push_back(2);
    else return Fail(problem, "a key type is truth, int or float");
  }
  return true;
}

struct NamedFactKind {
  const char* name;
  GoapFactKind kind;
};
// Names are compared whole, so one name being the start of another does no harm and the order of
// the rows is free.
constexpr NamedFactKind kFactKindNames[] = {
    {"squad-follow-or-refused", GoapFactKind::kSquadFollowOrRefused},
    {"squad-follow", GoapFactKind::kSquadFollow},
    {"flying", GoapFactKind::kFlying},
    {"cover-check-active", GoapFactKind::kCoverCheckActive},
    {"cover-check-armed", GoapFactKind::kCoverCheckArmed},
    {"carries-object", GoapFactKind::kCarriesObject},
    {"in-cover", GoapFactKind::kInCover},
};

bool ReadFact(std::istringstream& words, GoapDomainSource* domain, std::string* problem) {
  uint32_t key = 0;
  std::string name;
  if (!(words >> key >> name) || key >= GoapKeyTypes::kMaxKeys) return Fail(problem, "expected goap-fact KEY KIND");
  for (const NamedFactKind& named : kFactKindNames) {
    if (name != named.name) continue;
    // Facts may come in any key order, so the table grows on demand. Key 5 on an empty table makes
    // six entries, 0 to 4 of them kNone; a later line for the same key replaces its kind.
    if (domain->factKinds.size() <= key) domain->factKinds.resize(key + 1, static_cast<uint8_t>(GoapFactKind::kNone));
    domain->factKinds[key] = static_cast<uint8_t>(named.kind);
    return true;
  }
  return Fail(problem, "unknown goap-fact kind");
}

// Takes the effect first, then option words in any order until the line ends. The action is built
// locally and joins the domain only after the last word is accepted, so a refused line leaves no
// half-filled row.
bool ReadAction(std::istringstream& words, GoapDomainSource* domain, std::string* problem) {
  GoapActionSource action;
  if (!ReadCondition(words, &action.effect)) return Fail(problem, "expected goap-action KEY VALUE [...]");
  std::string word;
  int32_t number = 0;
  while (words >> word) {
    if (word == "pre") {
      GoapConditionSource condition;
      if (!ReadCondition(words, &condition) || action.preconditions.size() >= kGoapParamSlots)
        return Fail(problem, "an action has at most four preconditions: pre KEY VALUE");
      action.preconditions.push_back(condition);
    } else if (word == "kind") {
      // The range is checked on the wide number because the field is an int8_t: 200 would
      // otherwise turn into -56.
      if (!(words >> number) || number < -1 || number > 127) return Fail(problem, "expected kind N");
      action.nativeClass = static_cast<int8_t>(number);
    } else if (word == "script") {
      if (!(words >> action.scriptClass)) return Fail(problem, "expected script SECTION-ID");
    } else if (word == "any-value") {
      action.flags |= GoapDomainAction::kEffectAnyValue;
    } else if (word == "expand-one") {
      action.flags |= GoapDomainAction::kExpandOneOnly;
    } else if (word == "penalise") {
      action.flags |= GoapDomainAction::kAlwaysPenalise;
    } else {
      return Fail(problem, "unknown goap-action word");
    }
  }
  domain->actions.push_back(action);
  return true;
}

// Works as ReadAction does: the fact comes first, the options follow in any order, and the goal is
// stored only once the whole line has been read.
bool ReadGoal(std::istringstream& words, GoapDomainSource* domain, std::string* problem) {
  GoapGoalSource goal;
  if (!ReadCondition(words, &goal.fact)) return Fail(problem, "expected goap-goal KEY VALUE [...]");
  std::string word;
  int32_t number = 0;
  while (words >> word) {
    if (word == "kind") {
      if (!(words >> number) || number < -1 || number > 127) return Fail(problem, "expected kind N");
      goal.nativeKind = static_cast<int8_t>(number);
    } else if (word == "urgent") {
      goal.urgent = 1;
    } else if (word == "script") {
      if (!(words >> goal.scriptCondition)) return Fail(problem, "expected script SECTION-ID");
    } else {
      return Fail(problem, "unknown goap-goal word");
    }
  }
  domain->goals.push_back(goal);
  return true;
}

bool ReadUseGoal(std::istringstream& words, GoapSettingsSource* source, std::string* problem) {
  GoapGoalEntrySource entry;
  if (!(words >> entry.goal >> entry.priority)) return Fail(problem, "expected goap-use-goal GOAL PRIORITY [off]");
  std::string word;
  while (words >> word) {
    if (word != "off") return Fail(problem, "unknown goap-use-goal word");
    // Clears just the enabled bit and keeps the entry's other default flags. The cast is needed
    // because the operators widen to int.
    entry.flags = static_cast<uint8_t>(entry.flags & ~GoapGoalSettings::kEnabled);
  }
  source->goals.push_back(entry);
  return true;
}

// Options adjust an entry that starts from its defaults: "uninterruptible" adds a bit, "off"
// removes one, and the two can stand together in either order.
bool ReadUseAction(std::istringstream& words, GoapSettingsSource* source, std::string* problem) {
  GoapActionEntrySource entry;
  if (!(words >> entry.action >> entry.baseCost)) return Fail(problem, "expected goap-use-action ACTION COST [...]");
  std::string word;
  while (words >> word) {
    if (word == "commit") {
      if (!(words >> entry.commitValue)) return Fail(problem, "expected commit SECONDS");
    } else if (word == "uninterruptible") {
      entry.flags |= GoapActionSettings::kUninterruptible;
    } else if (word == "off") {
      entry.flags = static_cast<uint8_t>(entry.flags & ~GoapActionSettings::kEnabled);
    } else {
      return Fail(problem, "unknown goap-use-action word");
    }
  }
  source->actions.push_back(entry);
  return true;
}

}  // namespace

// Appends to a layout that may already hold other data, and returns the record's offset so that
// the caller can point at it.
uint32_t AppendGoapSettings(ByteLayout& out, const GoapSettingsSource& source) {
  const uint32_t settings = out.Append(sizeof(GoapSettings));
  out.Point(settings + offsetof(GoapSettings, domain), WriteDomain(out, source.domain));
  out.Put<uint32_t>(settings + offsetof(GoapSettings, goalCount), static_cast<uint32_t>(source.goals.size()));
  std::vector<GoapGoalSettings> goals;
  // The members are given by position with the third fixed at zero, so this list must follow the
  // member order of GoapGoalSettings.
  for (const GoapGoalEntrySource& goal : source.goals) goals.push_back(GoapGoalSettings{goal.goal, goal.flags, 0, goal.priority});
  if (!goals.empty()) out.Point(settings + offsetof(GoapSettings, goals), out.AppendArray(goals));
  out.Put<uint32_t>(settings + offsetof(GoapSettings, actionCount), static_cast<uint32_t>(source.actions.size()));
  std::vector<GoapActionSettings> actions;
  for (const GoapActionEntrySource& action : source.actions) {
    GoapActionSettings entry;
    entry.actionType = action.action;
    entry.flags = action.flags;
    entry.baseCost = action.baseCost;
    entry.commitValue = action.commitValue;
    actions.push_back(entry);
  }
  if (!actions.empty()) out.Point(settings + offsetof(GoapSettings, actions), out.AppendArray(actions));
  return settings;
}

// Starts from an empty layout, so the settings header is the first thing in it and the returned
// offset isn't needed.
ByteLayout WriteGoapSettings(const GoapSettingsSource& source) {
  ByteLayout out;
  AppendGoapSettings(out, source);
  return out;
}

// Expects the keyword to be already taken off the stream, since the readers start at the first
// word after it. An unknown keyword is reported as a problem, not skipped.
bool ReadGoapLine(const std::string& key, std::istringstream& words, GoapSettingsSource* source, std::string* problem) {
  if (key == "goap-keys") return ReadKeys(words, &source->domain, problem);
  if (key == "goap-fact") return ReadFact(words, &source->domain, problem);
  if (key == "goap-action") return ReadAction(words, &source->domain, problem);
  if (key == "goap-goal") return ReadGoal(words, &source->domain, problem);
  if (key == "goap-use-goal") return ReadUseGoal(words, source, problem);
  if (key == "goap-use-action") return ReadUseAction(words, source, problem);
  return Fail(problem, "not a goap line");
}

}  // namespace packer
