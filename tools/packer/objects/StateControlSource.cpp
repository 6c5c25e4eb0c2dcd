// The readable source form of state-control definitions, one record per line ('#' starts a
// comment). Sub-records follow the record they belong to:
//
//   definition default=0 layer=0 leader=-1 graphon=evGraphOn graphoff=evGraphOff
//   state name=walking parent=-1 anim=0:12
//     entries 3 156
//     transitions 0 1
//     events 0
//     stateevents evLanded
//     value 26 float 1.5          # also: bool 1, int 30, keep, leader, script 3 <word>, sound 4, type 7 <w> <w2>,
//                                 #   attack 0 (the object's attack table record 0),
//                                 #   record 6 0.0 4.0 12.0 1 -1.0 (a record of these words: a word with
//                                 #   a '.' is a float, any other an integer, 0x for hexadecimal)
//   transition target=1 flags=1,8
//     condition entry=3 operand=30 kind=2 negate=0 flagword=0
//   event key=evJump listen=evJump result=1 fallthrough=0 record=0 candidates=0,1
//
// Event names become their event ids; numbers stand as they are.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "engine/core/events/EventId.h"
#include "tools/packer/objects/StateControlWriter.h"

namespace packer {

namespace {

// True only when the whole text is consumed, so "12" and "0x1F" are numbers while "12a" and
// "evJump" are not.
bool IsNumber(const std::string& s) {
  if (s.empty()) return false;
  char* end = nullptr;
  std::strtod(s.c_str(), &end);
  return *end == '\0';
}

// Numbers are read in base 0: 0x means hexadecimal and a leading 0 octal. "-1" wraps to
// 0xFFFFFFFF. Any other text is taken as an event name and turned into its id.
uint32_t EventWord(const std::string& s) {
  return IsNumber(s) ? static_cast<uint32_t>(std::stoul(s, nullptr, 0)) : zyn::MakeEventId(s.c_str());
}

// One word of a record value; throws on anything but a whole number.
uint32_t RecordWord(const std::string& s) {
  char* end = nullptr;
  // The dot alone chooses the type: "4.0" gives the float's bits, 0x40800000, while "4" gives the
  // integer 4.
  if (s.find('.') != std::string::npos) {
    const float f = std::strtof(s.c_str(), &end);
    if (end == s.c_str() || *end != '\0') throw std::invalid_argument(s);
    uint32_t w;
    // Copies the bits of the float; a cast would convert the value and lose the fraction.
    std::memcpy(&w, &f, sizeof w);
    return w;
  }
  // Parsed wider than 32 bits so that both signed and unsigned words fit: "-1" and "0xFFFFFFFF"
  // give the same word, while 0x100000000 is refused.
  const long long i = std::strtoll(s.c_str(), &end, 0);
  if (end == s.c_str() || *end != '\0' || i < INT32_MIN || i > UINT32_MAX) throw std::invalid_argument(s);
  return static_cast<uint32_t>(i);
}

// Splits at commas and skips empty items, so "1,8" and "1,,8" both give 1 and 8, and an empty text
// gives an empty list. An item that doesn't start with a number throws.
std::vector<int16_t> ShortList(const std::string& s) {
  std::vector<int16_t> out;
  std::stringstream in(s);
  std::string item;
  while (std::getline(in, item, ',')) {
    if (!item.empty()) out.push_back(static_cast<int16_t>(std::stoi(item)));
  }
  return out;
}

// Builds the definitions line by line. Its only state is the output itself: each line adds to the
// last definition, state or transition in it, so the order of lines decides what belongs to what.
class SourceReader {
 public:
  explicit SourceReader(std::vector<StateControlDefinitionSource>& out) : out_(out) {}

  // One line; false with `error` set on a mistake.
  bool Line(std::istringstream& words, const std::string& head, std::string& error) {
    if (head == "definition") {
      // The record is added before its fields are read, here and in the branches below, so a line
      // that fails leaves a partly filled record behind.
      out_.emplace_back();
      return Pairs(words, error, [&](const std::string& k, const std::string& v) {
        StateControlDefinitionSource& d = out_.back();
        if (k == "default") d.defaultState = static_cast<int16_t>(std::stoi(v));
        else if (k == "layer") d.layer = static_cast<uint16_t>(std::stoi(v));
        else if (k == "leader") d.leader = std::stoi(v);
        else if (k == "graphon") d.graphOnEvent = EventWord(v);
        else if (k == "graphoff") d.graphOffEvent = EventWord(v);
        else return false;
        return true;
      });
    }
    // Everything below uses the last definition, and back() on an empty vector is undefined.
    if (out_.empty()) return Fail(error, "a record before the first definition");
    // This reference holds for the rest of the call, because only a definition line grows out_ and
    // that branch has already returned.
    StateControlDefinitionSource& d = out_.back();
    if (head == "state") {
      d.states.emplace_back();
      return Pairs(words, error, [&](const std::string& k, const std::string& v) {
        StateSource& s = d.states.back();
        if (k == "name") s.name = v;
        else if (k == "parent") s.parent = static_cast<int16_t>(std::stoi(v));
        else if (k == "id") s.identifier = static_cast<int16_t>(std::stoi(v));
        else if (k == "anim") {
          // "0:12" gives kind 0 and argument 12. Without a colon, "3" gives kind 3 and argument
          // -1, since substr with npos takes the whole text.
          const size_t colon = v.find(':');
          s.animKind = static_cast<uint16_t>(std::stoi(v.substr(0, colon)));
          s.animArgument = colon == std::string::npos ? -1 : static_cast<int16_t>(std::stoi(v.substr(colon + 1)));
        } else return false;
        return true;
      });
    }
    if (head == "transition") {
      d.transitions.emplace_back();
      return Pairs(words, error, [&](const std::string& k, const std::string& v) {
        StateControlTransitionSource& t = d.transitions.back();
        if (k == "target") t.target = static_cast<int16_t>(std::stoi(v));
        else if (k == "flags") for (int16_t f : ShortList(v)) t.flags.push_back(static_cast<uint16_t>(f));
        else return false;
        return true;
      });
    }
    if (head == "condition") {
      // Conditions attach to the newest transition of the current definition, so one placed after
      // a new definition line can't reach back to an earlier definition.
      if (d.transitions.empty()) return Fail(error, "a condition before its transition");
      d.transitions.back().conditions.emplace_back();
      return Pairs(words, error, [&](const std::string& k, const std::string& v) {
        StateControlConditionSource& c = d.transitions.back().conditions.back();
        if (k == "entry") c.entry = static_cast<int16_t>(std::stoi(v));
        else if (k == "operand") c.operand = static_cast<uint32_t>(std::stol(v, nullptr, 0));
        else if (k == "kind") c.kind = static_cast<uint32_t>(std::stoul(v));
        else if (k == "negate") c.negate = v != "0";
        else if (k == "flagword") c.flagWord = static_cast<uint32_t>(std::stoul(v, nullptr, 0));
        else return false;
        return true;
      });
    }
    if (head == "event") {
      d.eventTransitions.emplace_back();
      return Pairs(words, error, [&](const std::string& k, const std::string& v) {
        StateControlEventTransitionSource& e = d.eventTransitions.back();
        if (k == "key") e.key = EventWord(v);
        else if (k == "listen") e.listenerEvent = EventWord(v);
        else if (k == "result") e.result = static_cast<uint8_t>(std::stoi(v));
        else if (k == "fallthrough") e.fallThrough = v != "0";
        else if (k == "record") e.recordTime = v != "0";
        else if (k == "candidates") e.candidates = ShortList(v);
        else return false;
        return true;
      });
    }
    // Tested before the state check, so a misspelt keyword is reported as unknown and not as a
    // list without its state.
    if (head != "entries" && head != "transitions" && head != "events" && head != "stateevents" && head != "value") {
      return Fail(error, "an unknown record '" + head + "'");
    }
    if (d.states.empty()) return Fail(error, "a state list before its state");
    StateSource& s = d.states.back();
    std::string item;
    if (head == "entries" || head == "transitions" || head == "events") {
      // Values are appended, so a second line of the same kind under one state extends the list
      // instead of replacing it.
      std::vector<int16_t>& list = head == "entries" ? s.entries : head == "transitions" ? s.transitions : s.eventTransitions;
      while (words >> item) list.push_back(static_cast<int16_t>(std::stoi(item)));
      return true;
    }
    if (head == "stateevents") {
      while (words >> item) s.stateEvents.push_back(EventWord(item));
      return true;
    }
    return Value(words, s, error);
  }

 private:
  static bool Fail(std::string& error, const std::string& why) {
    error = why;
    return false;
  }

  // Splits each word at its first '=' and hands key and value to set, which returns false for a
  // key it doesn't know. Fields may come in any order, and those left out keep their defaults. A
  // value can't contain spaces, because words end at white space. Number errors are thrown through
  // here to ParseStateControlSource.
  template <class Set>
  static bool Pairs(std::istringstream& words, std::string& error, Set set) {
    std::string pair;
    while (words >> pair) {
      const size_t eq = pair.find('=');
      // The npos test must come first: npos + 1 wraps to 0, so a word without '=' would otherwise
      // be passed on as its own value.
      if (eq == std::string::npos || !set(pair.substr(0, eq), pair.substr(eq + 1))) {
        return Fail(error, "an unknown field '" + pair + "'");
      }
    }
    return true;
  }

  static bool Value(std::istringstream& words, StateSource& s, std::string& error) {
    int32_t entry = 0;
    std::string kind;
    if (!(words >> entry >> kind)) return Fail(error, "a value without entry and kind");
    const auto id = static_cast<int16_t>(entry);
    // Handled before the other kinds because it takes any number of words, while they read at most
    // three.
    if (kind == "record") {
      std::vector<uint32_t> record;
      // "value 26 record 6 0.0 4.0" stores three words for entry 26; the 6 is the first of them,
      // not a count.
      for (std::string word; words >> word;) record.push_back(RecordWord(word));
      if (record.empty()) return Fail(error, "a record value without words");
      s.values.push_back(RecordValue(id, std::move(record)));
      return true;
    }
    // Words that are absent stay empty. For the kinds that need a number, converting an empty text
    // throws, which is reported as a malformed number.
    std::string a, b, c;
    words >> a >> b >> c;
    if (kind == "bool") s.values.push_back(BoolValue(id, a != "0"));
    else if (kind == "int") s.values.push_back(IntValue(id, std::stoi(a)));
    else if (kind == "float") s.values.push_back(FloatValue(id, std::stof(a)));
    else if (kind == "keep") s.values.push_back(TypedValue(id, zyn::StateControlValue::kKeep));
    else if (kind == "leader") s.values.push_back(TypedValue(id, zyn::StateControlValue::kFromLeader));
    else if (kind == "script") s.values.push_back(ScriptValue(id, static_cast<uint32_t>(std::stoul(a)), static_cast<uint32_t>(std::stoul(b, nullptr, 0))));
    else if (kind == "sound") s.values.push_back(SoundValue(id, std::stoi(a)));
    else if (kind == "attack") s.values.push_back(AttackValue(id, std::stoi(a)));
    else if (kind == "type") {
      // Both words after the type number are optional and become 0 when left out. Each may be a
      // number or an event name.
      s.values.push_back(TypedValue(id, static_cast<uint16_t>(std::stoul(a)), b.empty() ? 0 : EventWord(b),
                                    c.empty() ? 0 : EventWord(c)));
    } else {
      return Fail(error, "an unknown value kind '" + kind + "'");
    }
    return true;
  }

  // Held by reference, so the caller's vector must outlive the reader.
  std::vector<StateControlDefinitionSource>& out_;
};

}  // namespace

// Appends to out and stops at the first bad line. On failure out still holds what was read before
// it, so the result is meant for use only when this returns true.
bool ParseStateControlSource(const std::string& text, std::vector<StateControlDefinitionSource>& out,
                             std::string& error) {
  SourceReader reader(out);
  std::istringstream lines(text);
  std::string line;
  // The count goes up in the loop header, so lines skipped by continue are counted and the number
  // in an error matches the text.
  for (int number = 1; std::getline(lines, line); ++number) {
    // Without a '#', find returns npos and the whole line is kept. The cut comes before any
    // parsing, so a '#' can't be part of a name or value.
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string head;
    if (!(words >> head)) continue;
    std::string why;
    bool ok = false;
    // The standard conversions and RecordWord throw on bad or out-of-range numbers. Catching them
    // here gives each one a line number, and ok stays false because the assignment never happens.
    try {
      ok = reader.Line(words, head, why);
    } catch (const std::exception&) {
      why = "a malformed number";
    }
    if (!ok) {
      error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
  }
  return true;
}

}  // namespace packer
