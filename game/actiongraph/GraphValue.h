#pragma once
// Values stored in graph data: value records (variant-port defaults of node data) and the
// defaults of port descriptors become AGValues. References inside them must lie in the block
// that holds the graph; one that does not gives the kind's zero value and false.
//
//   AGValue value;
//   uint32_t storage = 0;
//   if (!zyn::ReadGraphValue(record, value, &storage, block)) ...   // a broken reference

#include <cstdint>

#include "engine/core/events/ActionGraphValue.h"
#include "game/actiongraph/ActionGraphData.h"

namespace zyn {

/// The AGValue of a type code and value word: 0 signal; 1 bool (low byte); 2 int; 3 float;
/// 6 and 10 vector, 9 position (the word references three floats); 13 and 16 unsigned from the
/// low 16 bits; 14 string (the word references the text, copied into a new AGRCString); 15 int
/// 0; other codes up to 16 unsigned; above 16 signal. `storage` (optional) gets the member
/// bytes the kind takes (rounded up to 4). False (zero value) for a reference outside `block`.
bool MakeGraphValue(uint32_t typeCode, uint32_t word, AGValue& out, uint32_t* storage, const GraphDataBlock& block);

/// A 16-byte value record of graph data as an AGValue (see MakeGraphValue).
bool ReadGraphValue(const ActionGraphValueRecord& record, AGValue& out, uint32_t* storage, const GraphDataBlock& block);

}  // namespace zyn
