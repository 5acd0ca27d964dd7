#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "extensions/spine/spAttachment.h"

namespace spine {

// A named set of attachments per slot, each under its skin key.
class spSkin {
public:
    using Attachments = std::map<std::string, std::unique_ptr<spAttachment>, std::less<>>;

    spSkin(std::string name, size_t slotCount) : m_name(std::move(name)), m_bySlot(slotCount) {}

    const std::string& getName() const { return m_name; }
    // Null when the skin has no attachment of that key for the slot, or there is no such slot.
    const spAttachment* getAttachment(int slotIndex, std::string_view key) const;
    // The slot's attachments by key.
    const Attachments& getAttachments(int slotIndex) const { return m_bySlot.at(slotIndex); }
    // Takes attachment under key for the slot; false (and attachment dropped) when the key is taken.
    bool addAttachment(int slotIndex, const std::string& key, std::unique_ptr<spAttachment> attachment);

private:
    std::string m_name;
    std::vector<Attachments> m_bySlot;
};

}  // namespace spine
