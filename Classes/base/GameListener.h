#pragma once

#include <string>

// The game's event bus: an event is an integer id with a text payload, delivered synchronously to every
// listener registered for that id, in registration order. Ids below 10000 announce applied server
// replies, ids from 10000 up changes made by the game itself; the poster of an id defines its payload.
//
// The registry holds plain pointers, so a listener must never outlive its registrations: the destructor
// of this base takes every registration of the listener out, whichever ids it was added for.
//
// Main thread only; no locks.
class GameListener {
public:
    virtual void onEvent(int eventId, std::string payload) = 0;

    // Appends the listener to the id's list; registering twice means being called twice per post.
    static void addListener(int eventId, GameListener* listener);
    // Takes every registration of the listener for the id out, keeping the others in order.
    static void removeListener(int eventId, GameListener* listener);

    // Calls each listener of the id, each with a copy of the payload. Listeners may add and remove
    // listeners and post events while they are called: the list is read afresh before every call, so a
    // listener added for the id is called in the same delivery, one removed before its turn is not, and
    // when a listener takes itself (or one before it) out, the one that moves into its place waits for
    // the next post. A nested post is delivered completely before this one goes on.
    static void notifyListeners(int eventId, const std::string& payload);
    static void postEvent(int eventId, const std::string& payload);
    static void postEmptyEvent(int eventId);

protected:
    GameListener() = default;
    GameListener(const GameListener&) = default;
    GameListener& operator=(const GameListener&) = default;
    // Not virtual: the bus never deletes a listener, it only calls it.
    ~GameListener();
};
