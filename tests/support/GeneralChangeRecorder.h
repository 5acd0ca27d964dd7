#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Classes/cards/GeneralInfoManager.h"

namespace gx::test {

// Every change GeneralInfoManager fans out, as (reason, record) in order: a delegate of every reason from
// construction to destruction. Header only: only the game's tests link the game.
class GeneralChangeRecorder final : public GeneralInfoDelegate {
public:
    using Change = std::pair<int, GeneralInfo*>;

    GeneralChangeRecorder() { GeneralInfoManager::getInstance()->addDelegate(this, 0); }
    ~GeneralChangeRecorder() override { GeneralInfoManager::getInstance()->removeDelegate(this, 0); }
    GeneralChangeRecorder(const GeneralChangeRecorder&) = delete;
    GeneralChangeRecorder& operator=(const GeneralChangeRecorder&) = delete;

    void onGeneralInfoChanged(int reason, GeneralInfo* info) override {
        m_changes.emplace_back(reason, info);
    }

    const std::vector<Change>& changes() const { return m_changes; }
    // The changes as "reason general": the general whose record it was, among the candidates, else "null"
    // for none and "?" for a record of none of them.
    std::vector<std::string> texts(const std::vector<int>& candidates) const {
        std::vector<std::string> texts;
        for (const auto& [reason, info] : m_changes) {
            std::string general = info ? "?" : "null";
            for (const int id : candidates) {
                if (info && GeneralInfoManager::getInstance()->getInfo(id) == info) {
                    general = std::to_string(id);
                }
            }
            texts.push_back(std::to_string(reason) + " " + general);
        }
        return texts;
    }
    void clear() { m_changes.clear(); }

private:
    std::vector<Change> m_changes;
};

}  // namespace gx::test
