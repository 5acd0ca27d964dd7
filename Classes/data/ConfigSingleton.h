#pragma once

#include <memory>

// The one process-wide instance of a class of the data layer (a table, the global settings, a store of the
// player's state): made on the first getInstance, whose constructor loads a table's file then and only
// then, and kept for the whole run, so the pointers it hands out stay valid. Main thread only.
template <class Object>
class ConfigSingleton {
public:
    static Object* getInstance() {
        std::unique_ptr<Object>& object = slot();
        if (!object) {
            object = std::make_unique<Object>();
        }
        return object.get();
    }

    // The next getInstance makes a fresh one (loading its file again). For tests: the game never lets its
    // tables and stores go.
    static void destroyInstance() { slot().reset(); }

protected:
    ConfigSingleton() = default;

private:
    static std::unique_ptr<Object>& slot() {
        static std::unique_ptr<Object> object;
        return object;
    }
};
