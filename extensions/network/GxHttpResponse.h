#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/GxObject.h"

namespace gx::extension {

class GxHttpRequest;

// The outcome of one GxHttpRequest, built on the worker thread and handed to the request's callback on
// the main thread. Retains its request for its whole life.
class GxHttpResponse : public GxObject {
public:
    explicit GxHttpResponse(GxHttpRequest* request);
    ~GxHttpResponse() override;
    GxHttpResponse(const GxHttpResponse&) = delete;
    GxHttpResponse& operator=(const GxHttpResponse&) = delete;

    GxHttpRequest* getRequest() const { return m_request; }
    // True only when libcurl reported success and the HTTP status was 200.
    bool isSucceeded() const { return m_succeeded; }
    const std::vector<char>& getBody() const { return m_body; }
    // Every status and header line of every hop, line ends included, as received.
    const std::vector<char>& getHeaderBytes() const { return m_headerBytes; }
    // The final HTTP status; 0 when the server never answered, -1 when no transfer took place.
    int32_t getHttpCode() const { return m_httpCode; }
    // Empty on success.
    const std::string& getErrorText() const { return m_errorText; }
    // libcurl's result code (0 success, 7 no connection, 28 time-out, ...); -1 when no transfer started.
    int32_t getCurlCode() const { return m_curlCode; }

    // Written by the client's worker only.
    void setSucceeded(bool succeeded) { m_succeeded = succeeded; }
    void setHttpCode(int32_t httpCode) { m_httpCode = httpCode; }
    void setErrorText(const std::string& errorText) { m_errorText = errorText; }
    void setCurlCode(int32_t curlCode) { m_curlCode = curlCode; }

private:
    friend class GxHttpClient;

    struct AdoptRequest {};
    // Takes over a reference to request that the caller owns: the worker must not touch the request's
    // count while the main thread may.
    GxHttpResponse(GxHttpRequest* request, AdoptRequest);

    GxHttpRequest* m_request;
    bool m_succeeded = false;
    std::vector<char> m_body;
    std::vector<char> m_headerBytes;
    int32_t m_httpCode = -1;
    std::string m_errorText;
    int32_t m_curlCode = -1;
};

}  // namespace gx::extension
