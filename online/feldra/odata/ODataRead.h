#pragma once
// The reading loop of the data objects: every member of a JSON object handed to the
// object's ReadMember, stopped at once by malformed data (the thread's last error 7),
// which also marks the object not valid.
//
//   Feldra::ZEntityFeed feed(url, type, root);
//   Feldra::ReadAnswer(feed, document);          // a parsed response body
//   if (feed.IsValid()) ...

#include "online/feldra/net/ZJsonValue.h"
#include "online/feldra/odata/ZDataObject.h"

namespace Feldra {

/// Hands each member with a value, in the object's member order, to the target; reads
/// nothing once the thread's last error is 7, and clears the target's valid flag when it
/// becomes so.
void ReadObject(ZDataObject& target, const ZJsonObject& object);
/// Reads a whole response body into the target: a parse failure left by an earlier answer
/// is forgotten first, the target is valid exactly when it can be read, the body parsed and
/// nothing in it was malformed. Returns the valid flag.
bool ReadAnswer(ZDataObject& target, const ZJsonDocument& document);

}  // namespace Feldra
