#pragma once
// Calls from nodes into an object's script by the method names its script type binds: the
// arguments are words as script code passes them (a text as the address of a copy in script
// memory), the result a word in script memory, freed after the call.
//
//   uint32_t word = zyn::nodes::CallObjectScript(*script, "GraphHasComponent0", 0, nullptr);
//   zyn::nodes::ScriptText profile("open");
//   const uint32_t arguments[2] = {profile.Word(), characterId};
//   zyn::nodes::CallObjectScript(*script, "GraphInteractForceStart", 2, arguments);

#include <cstdint>

namespace zyn {
class ScriptObject;
}

namespace zyn::nodes {

/// Calls the named method with `count` argument words; its result word (0 when it gives
/// none). Nothing (0) when the type binds no method of the name or the object has no members.
uint32_t CallObjectScript(ScriptObject& object, const char* name, uint32_t count, const uint32_t* arguments);

/// A copy of a text in script memory for the length of a call (null text: an empty one).
class ScriptText {
 public:
  explicit ScriptText(const char* text);
  ~ScriptText();
  ScriptText(const ScriptText&) = delete;
  ScriptText& operator=(const ScriptText&) = delete;
  /// The copy's address as a script word (0 when it could not be made).
  uint32_t Word() const;

 private:
  char* copy_;
};

}  // namespace zyn::nodes
