#pragma once

#include <memory>

// The one process-wide instance of a configuration class (a table, the global settings): made on the
// first getInstance, whose constructor loads the file then and only then, and kept for the whole run, so
// the pointers it hands out stay valid. Main thread only.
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

    // The next getInstance loads the file again. For tests: the game never lets its tables go.
    static void destroyInstance() { slot().reset(); }

protected:
    ConfigSingleton() = default;

private:
    static std::unique_ptr<Object>& slot() {
        static std::unique_ptr<Object> object;
        return object;
    }
};
