#pragma once

#include <memory>

// Lets every instance made so far go (the next getInstance of each makes a fresh one). For tests, which
// start each case from the tables of their own resource root: the game never lets its tables and stores go.
void destroyAllConfigSingletons();

namespace config_singleton_detail {
// Remembers how to let one class's instance go, for destroyAllConfigSingletons.
void registerDestroy(void (*destroy)());
}  // namespace config_singleton_detail

// The one process-wide instance of a class of the game's model (a table, the global settings, a store of
// the player's state such as the bag, the badges or the legions): made on the first getInstance, whose
// constructor loads a table's file then and only then, and kept for the whole run, so the pointers it hands
// out stay valid. Main thread only.
template <class Object>
class ConfigSingleton {
public:
    static Object* getInstance() {
        std::unique_ptr<Object>& object = slot();
        if (!object) {
            object = std::make_unique<Object>();
            // After the constructor, so that what it made first is let go after it.
            static const bool registered = (config_singleton_detail::registerDestroy(&destroyInstance), true);
            (void)registered;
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
