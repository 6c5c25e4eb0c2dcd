#pragma once
// The base of every record of a service's metadata document: a name and the namespace
// of the schema it came from. The document makes a record per array element, lets it read
// its members, then sets the references between records and tells each one it was
// resolved, so a record can drop the texts it kept only to be resolved.
//
//   Feldra::ZMetadataEntityType type("Game");
//   type.ReadMembers(element);                   // calls OnMember per member
//   type.GetFullName();                          // "Game.Player"

#include "online/feldra/core/text/ZString.h"

namespace Feldra {

class ZJsonObject;
class ZJsonValue;

class ZMetadataElement : public ZObject {
 public:
  ZMetadataElement() = default;
  explicit ZMetadataElement(const ZString& nameSpace) : namespace_(nameSpace) {}
  ZMetadataElement(const ZString& nameSpace, const ZString& name) : name_(name), namespace_(nameSpace) {}

  /// Reads one member of the record's JSON form; the base ignores it.
  virtual void OnMember(const ZString& name, const ZJsonValue& value);
  /// Called once the record's references are set; the base does nothing.
  virtual void OnResolved();

  /// Hands every member with a value to OnMember, in the object's member order; reads
  /// nothing when the thread's last error is "parsing failed" and stops once it becomes so.
  void ReadMembers(const ZJsonObject& object);
  /// The namespace, '.', and the name; the name alone without a namespace.
  ZString GetFullName() const;

  const ZString& GetName() const { return name_; }
  const ZString& GetNamespace() const { return namespace_; }

 protected:
  ZString name_{""};
  ZString namespace_{""};
};

/// True when the calling thread's last error is "parsing failed" (malformed service data).
bool ParsingFailed();
/// Records malformed service data as the calling thread's last error.
void MarkParsingFailed();
/// Records an object that could not be allocated as the calling thread's last error.
void MarkOutOfMemory();

}  // namespace Feldra
