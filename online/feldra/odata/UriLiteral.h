#pragma once
// Texts on the road into a query URL: literal values escaped for the URL, and qualified
// names ("Game.Player") split into namespace and name.
//
//   Feldra::EscapeUriLiteral("it's a/b", false);   // "it%27%27s%20a%2Fb"
//   Feldra::ZString ns, name;
//   Feldra::SplitQualifiedName("Game.Player", ns, name);

#include "online/feldra/core/text/ZString.h"

namespace Feldra {

/// The text with every byte that would end or change a URL literal percent-escaped. A
/// single quote is doubled as an OData string literal wants ("%27%27") unless
/// `keepQuotes` is set, when it stays as it is. Null gives null.
ZString EscapeUriLiteral(const ZString& text, bool keepQuotes);
/// Splits at the first '.': false (outputs untouched) when there is none or it is the
/// first byte.
bool SplitQualifiedName(const ZString& text, ZString& namespaceOut, ZString& nameOut);

}  // namespace Feldra
