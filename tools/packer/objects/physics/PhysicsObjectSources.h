#pragma once
// The collision and physics statements of object sources (see ObjectSources.h):
//   collision-model                      starts the next collision model (variant)
//   collision-segment [FLAGS]            starts the next segment of the current model
//   box SX SY SZ CX CY CZ MASS [physical]       a box of full extents SX SY SZ centred at C
//   sphere R CX CY CZ MASS [physical]           a sphere (whole-number radius and centre)
//   capsule R L CX CY CZ MASS [physical]        a capsule (whole-number radius and length)
//   group GROUP                                 the last box, sphere or capsule's group (0 to 255;
//                                               a vehicle's wheel names its sphere by it)
//   surface TYPE                                the last box, sphere or capsule's surface type
//                                               (0 to 255; 9 a striking part)
//   collide-filter MASKS CATEGORY GROUP         the collide settings' default filter words
//   collide-flags FLAGS                         the collide settings' flags (0x1: the instance
//                                               activates triggers)
//   collide-obstacle MODE X Y Z [alternate MODE X Y Z]   the planner obstacle the collide
//                                               component offers (none, shape or repulsor, with
//                                               its three values: a repulsor's extra radius and
//                                               extents), and the one of an instance that may be
//                                               dynamic but has no rigid body
//   physical FLAGS RESTITUTION FRICTION         the physical definition: flag byte (0x2 may be
//                                               dynamic, 0x4 starts dynamic), surface values;
//                                               its body falls under the whole gravity
//   sleep LINEAR ANGULAR DELAY                  the body may sleep below these speeds
//   damping LINEAR ANGULAR                      the body's velocity damping (each 0 to 1)
//   marker ID KEY X Y Z RX RY RZ                a marker of the current segment: id, key, local
//                                               position and Euler rotation
//   joint-def TYPE MODEL MARKER                 a joint definition of a generic type (0 to 9)
//                                               anchored at the model's marker (the n-th marker
//                                               of that collision model), in the object's
//                                               joint table
// A primitive before any model or segment line opens model 0's segment 0. "physical" marks
// the primitive as part of the physics body.

#include <sstream>
#include <string>

#include "tools/packer/archives/ObjectFileWriter.h"

namespace packer {

/// True when the keyword is one of the statements above (`handled`), with the statement
/// applied to the object; false with `problem` set when the statement is malformed.
bool ReadPhysicsObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object, bool* handled,
                           std::string* problem);

}  // namespace packer
