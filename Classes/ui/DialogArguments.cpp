#include "Classes/ui/DialogArguments.h"

namespace {

constexpr const char* kDefaultTitle = "测试使用";

}  // namespace

DialogText DialogText::parse(const std::string& whole) {
    const size_t hash = whole.find('#');
    if (hash == std::string::npos) {
        return DialogText{whole, kDefaultTitle};
    }
    return DialogText{whole.substr(0, hash), whole.substr(hash + 1, whole.find('#', hash + 1) - hash - 1)};
}
