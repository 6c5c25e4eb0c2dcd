#pragma once
// The names of an enumeration's values, for messages and display names.
//
//   static const zyn::EnumPair kTeams[] = {{0, "GameTeam_None"}, {3, "GameTeam_Human"}, {0, nullptr}};
//   static const zyn::EnumDescriptor kGameTeam = {"GameTeam", kTeams};
//   const char* name = kGameTeam.NameOf(3, 9);   // "Human": the "GameTeam_" prefix skipped
//
// A table is a run of {value, name} pairs ended by a pair whose name is null; every name of
// one table starts with the same prefix.

#include <cstdint>

namespace zyn {

struct EnumPair {
  int32_t value;
  const char* name;  ///< null ends the table
};

struct EnumDescriptor {
  const char* name;
  const EnumPair* table;  ///< may be null

  /// The name of the first pair with `value`, advanced by `skip` characters (at most to its
  /// end); null without a table or when no pair has the value.
  const char* NameOf(int32_t value, int32_t skip) const;
};

}  // namespace zyn
