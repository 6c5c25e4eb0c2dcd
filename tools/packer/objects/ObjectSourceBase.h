#pragma once
// An object source that starts from another's statements. A first statement
//   based-on sentry.object.txt
// reads the named source of data/objects (a bare file name: the base lies beside the other
// object sources, never elsewhere) and then this source's statements over it:
//   - a statement that sets one value (id, flags, type, instance-flags, portal, scale, tuning,
//     script, render-model, health, trigger-shape, goap-keys, squad-component, "record KIND", "npc NAME",
//     "ai-controller NAME" but for its script-value list) replaces the base's statement of the
//     same key where it stands;
//   - every other statement is a list statement and adds: it goes after the base's last
//     statement of its keyword (so it joins that group, and the record or graph the group lies
//     in), or at the end of the base when the base has none.
// A base may itself be based on another; a cycle, a missing base or a base named with a path
// is refused with "name:line: what".
//
//   std::vector<ObjectStatement> statements;
//   if (!ReadObjectStatements(text, "objects/smuggler.object.txt", dataFolder, &statements, &error)) ...

#include <cstdint>
#include <string>
#include <vector>

namespace packer {

/// One statement of an object source and where it was written (for error messages).
struct ObjectStatement {
  std::string text;    // the line as written
  std::string origin;  // the source it came from ("objects/sentry.object.txt")
  uint32_t line = 0;   // its line in that source
};

/// The statements of the object source `name` (its path under `sourceFolder`) with its base's
/// merged in; false with "name:line: what" in `error`.
bool ReadObjectStatements(const std::string& text, const std::string& name, const std::string& sourceFolder,
                          std::vector<ObjectStatement>* statements, std::string* error);

}  // namespace packer
