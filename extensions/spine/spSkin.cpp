/*
 * Keeps one sorted map of owned attachments per slot, so a pointer handed out lasts no longer than
 * the skin.
 */
#include "extensions/spine/spSkin.h"

namespace spine {

const spAttachment* spSkin::getAttachment(int slotIndex, std::string_view key) const {
    if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= m_bySlot.size()) {
        return nullptr;
    }
    const Attachments& attachments = m_bySlot[slotIndex];
    const auto found = attachments.find(key);
    return found == attachments.end() ? nullptr : found->second.get();
}

bool spSkin::addAttachment(int slotIndex, const std::string& key, std::unique_ptr<spAttachment> attachment) {
    // An out-of-range slot throws here, while getAttachment answers null for it.
    return m_bySlot.at(slotIndex).emplace(key, std::move(attachment)).second;
}

}  // namespace spine
