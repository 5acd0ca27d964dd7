/*
 * Manages what a request owns: its copy of the body bytes and one reference to the callback
 * target, released when replaced or on destruction.
 */
#include "extensions/network/GxHttpRequest.h"

namespace gx::extension {

GxHttpRequest::~GxHttpRequest() {
    gxReleaseNull(m_callbackTarget);
}

void GxHttpRequest::setBody(const char* data, size_t length) {
    if (data && length > 0) {
        m_body.assign(data, data + length);
    } else {
        m_body.clear();
    }
}

void GxHttpRequest::setCallback(GxObject* target, HttpResponseHandler handler) {
    gxAssignRetained(m_callbackTarget, target);
    m_callbackHandler = handler;
}

}  // namespace gx::extension
