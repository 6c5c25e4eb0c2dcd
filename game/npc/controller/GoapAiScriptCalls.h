#pragma once
// The functions of "goapaibase" that the AI controller calls on its script object, by their
// place in the class's method table: a derived class's override of that function is the one
// run. A class that does not derive from "goapaibase", or whose table stops short of the
// place, is not called.
//
//   CallGoapAiFunction(*object, GoapAiFunction::kDamaged, 0, nullptr);
//   const uint32_t words[] = {messageId, dataWord};
//   CallGoapAiFunction(*object, GoapAiFunction::kMessage, 2, words);

#include <cstdint>

namespace zyn {
class ScriptObject;
}

/// The script base class of AI controller objects.
inline constexpr const char* kGoapAiBaseClass = "goapaibase";

/// Places in the method table of "goapaibase": its first three functions are written in
/// script, the places after them are its natives (place 31 stops the NPC, 17 chooses its
/// movement profile), which an event must never reach.
enum class GoapAiFunction : uint32_t {
  kTextEvent = 0,  ///< one string: a named text event of the instance
  kDamaged = 1,    ///< no argument: the NPC was damaged
  kMessage = 2,    ///< the message id and its data word
};

/// Calls the function on the object with the argument words; false when it was not called.
bool CallGoapAiFunction(zyn::ScriptObject& object, GoapAiFunction function, uint32_t argumentCount,
                        const uint32_t* arguments);
