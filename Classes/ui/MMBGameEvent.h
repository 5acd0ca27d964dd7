#pragma once

#include "Classes/ui/PlaceholderMenuButton.h"

// The events button of the town's top bar. A stand-in until it is built: its picture.
class MMBGameEvent : public PlaceholderMenuButton<MMBGameEvent> {};
