#pragma once
// The kit's own replicated classes and their class objects, as the core declarations make
// them: the station and session objects, the ID generators and the promotion referee, each
// in its own header.

#include "net/objects/IDGenerator.h"
#include "net/objects/builtin/PromotionReferee.h"
#include "net/objects/builtin/RootDOClass.h"
#include "net/objects/builtin/Session.h"
#include "net/objects/builtin/Station.h"
