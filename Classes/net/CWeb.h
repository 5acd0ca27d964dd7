#pragma once

#include <string>

#include "engine/nodes/GxNode.h"

// The game's client for the server's actions: one operation per action, each handing its request to
// NewWeb with a reply handler and returning at once. Only the login data is here so far.
class CWeb : public gx::GxNode {
public:
    // Made on first use, never added to a scene, kept for the whole run.
    static CWeb* getInstance();

    // "User/GetInfo", no parameters; the argument is not used. Success posts the notification
    // "GetInfoSuccess" with the whole reply; every failure gets the error popup.
    void GetInfo(std::string unused);
};
