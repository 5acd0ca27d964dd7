/*
 * Changes what a slot shows and restores its setup state.
 */
#include "extensions/spine/spSlot.h"

#include "extensions/spine/spSkeleton.h"
#include "extensions/spine/spSlotData.h"

namespace spine {

void spSlot::setAttachment(const spAttachment* attachment) {
    m_attachment = attachment;
    deform.clear();
}

void spSlot::setToSetupPose() {
    color = m_data->color;
    // Going through setAttachment clears the deformation even when the setup attachment is already
    // shown.
    setAttachment(m_data->attachmentName.empty()
                      ? nullptr
                      : m_skeleton->getAttachment(m_data->index, m_data->attachmentName));
}

}  // namespace spine
