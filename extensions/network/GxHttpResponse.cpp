/*
 * Gives a response one reference to its request, retained here or adopted from the caller, and
 * releases it on destruction.
 */
#include "extensions/network/GxHttpResponse.h"

#include "extensions/network/GxHttpRequest.h"

namespace gx::extension {

GxHttpResponse::GxHttpResponse(GxHttpRequest* request) : m_request(request) {
    if (m_request) {
        m_request->retain();
    }
}

GxHttpResponse::GxHttpResponse(GxHttpRequest* request, AdoptRequest) : m_request(request) {}

GxHttpResponse::~GxHttpResponse() {
    gxReleaseNull(m_request);
}

}  // namespace gx::extension
