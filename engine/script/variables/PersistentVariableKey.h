#pragma once
// The key of a persistent variable: who owns it (two owner words whose meaning the kind
// gives), its name and the kind. Keys are compared field by field; each key held by a table
// or a reference holds one reference on its name's symbol.
//
//   zyn::PersistentVariableKey key = zyn::PersistentVariableKey::Global(nameId);

#include <cstdint>

namespace zyn {

struct PersistentVariableKey {
  enum Kind : uint8_t {
    kIntro = 0,       // intro unique id of a placed instance
    kUnit = 1,        // id of a level unit
    kOwnerFields = 3, // an owner object of the designated package: its type's name and package
    kGlobal = 4,      // no owner
    kNumber = 5,      // a caller-given number (sticky values: the owner instance's intro id)
    kScriptType = 6,  // the owner's script type: its type-name and package symbols
  };

  int32_t ownerLow = 0;
  int32_t ownerHigh = 0;
  uint16_t name = 0;
  uint8_t kind = 0;
  uint8_t unused = 0;

  /// A key whose owner is a number, sign-extended into the high word.
  static PersistentVariableKey Numbered(uint8_t kind, uint16_t name, int32_t owner) {
    return PersistentVariableKey{owner, owner < 0 ? -1 : 0, name, kind, 0};
  }
  static PersistentVariableKey Global(uint16_t name) { return PersistentVariableKey{0, 0, name, kGlobal, 0}; }

  friend bool operator==(const PersistentVariableKey& a, const PersistentVariableKey& b) {
    return a.ownerLow == b.ownerLow && a.ownerHigh == b.ownerHigh && a.name == b.name && a.kind == b.kind;
  }

  /// The bucket hash: owner high ^ (kind << 16) ^ name ^ owner low, unsigned.
  uint32_t Hash() const {
    return static_cast<uint32_t>(ownerHigh) ^ (uint32_t{kind} << 16) ^ name ^ static_cast<uint32_t>(ownerLow);
  }
};

struct PersistentVariableKeyTraits {
  static uint32_t Hash(const PersistentVariableKey& key) { return key.Hash(); }
  static bool Equal(const PersistentVariableKey& a, const PersistentVariableKey& b) { return a == b; }
};

}  // namespace zyn
