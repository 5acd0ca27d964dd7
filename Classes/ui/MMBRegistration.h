#pragma once

#include "Classes/ui/PlaceholderMenuButton.h"

// The daily sign-in button of the town's top bar. A stand-in until it is built: its picture.
class MMBRegistration : public PlaceholderMenuButton<MMBRegistration> {};
