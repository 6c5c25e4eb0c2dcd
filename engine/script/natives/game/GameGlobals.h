#pragma once
// The one game-globals script object: made at game initialisation from the script section
// the general bank names, held for the collector by a holder in the game heap, started at
// once. Its natives reach it through GameGlobalsObject().
//
//   zyn::CreateGameGlobalsObject(zyn::GameGlobalsHolder(), sectionId);
//   zyn::ScriptObject* globals = zyn::GameGlobalsObject();   // null when none was made

#include <cstdint>

namespace zyn {

class GCObjectRef;
class ScriptObject;

/// The holder, made empty on first use.
GCObjectRef& GameGlobalsHolder();
/// Makes an object of the loaded script section `sectionId`, holds it and starts it;
/// false when the section is not loaded or no object could be made.
bool CreateGameGlobalsObject(GCObjectRef& holder, uint32_t sectionId);
/// The held object, or null.
ScriptObject* GameGlobalsObject();

}  // namespace zyn
