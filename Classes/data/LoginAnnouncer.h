#pragma once

#include <functional>
#include <string>

// Where the parts of the login data ("User/GetInfo") that other areas keep go: the account record parses
// the reply and announces each part at the point of its reading where the part's owners are to take it, so
// an owner finds the record filled as far as before and the owners in the order the game subscribed them.
// The game subscribes its areas' managers at start-up. Main thread only.
class LoginAnnouncer {
public:
    // The parts, in the order they are announced.
    enum class Part {
        Formations,  // formations, selectedFormation
        Stages,      // stages
        Clock,       // the server's time is known
        Friends,     // friends; not announced for an empty list
        Generals,    // generals
        Tasks,       // tasks
        Events,      // events
        Read,        // the whole record is filled
    };

    // The fields of the parts, as the login data carries them.
    struct Data {
        std::string formations;
        int selectedFormation = 0;
        std::string stages;
        std::string friends;
        std::string generals;
        std::string tasks;
        std::string events;
    };

    using Subscriber = std::function<void(const Data&)>;

    // Subscribers of one part run in the order they subscribed.
    static void subscribe(Part part, Subscriber subscriber);
    static void clearSubscribers();
    static void announce(Part part, const Data& data);
};
