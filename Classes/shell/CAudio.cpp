#include "Classes/shell/CAudio.h"

CAudio* CAudio::getInstance() {
    static CAudio* const instance = new CAudio();
    return instance;
}
