#pragma once

#include "Classes/ui/PlaceholderMenuButton.h"

// The recharge button of the town's top bar. A stand-in until it is built: its picture.
class MMBRecharge : public PlaceholderMenuButton<MMBRecharge> {};
