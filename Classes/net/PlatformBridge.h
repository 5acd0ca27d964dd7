#pragma once

#include <functional>

// The two ways the game reaches the application's platform side: the store platform's login and its
// user centre. The application installs what they do at launch (its controller's publishLogin and
// openUserCenter); tests install a scripted store. Main thread only.
struct PlatformBridge {
    std::function<void()> publishLogin;
    std::function<void()> openUserCenter;
};

// Replaces what the two calls below do; an empty function makes its call only log.
void setPlatformBridge(PlatformBridge bridge);

// Opens the store platform's login, whose result reaches PublishManager::onLoginResult.
void callPublishLogin();
// Shows the store platform's user centre.
void callOpenUserCenter();
// Whether the platform has a user centre to show: none is installed where it has none (the desktop).
bool hasUserCenter();
