#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/GxObject.h"

namespace gx::extension {

class GxHttpClient;
class GxHttpResponse;

// What a request calls back on its target when its response reaches the main thread. Formed with
// gxSelector(&MyLayer::onResponse).
using HttpResponseHandler = void (GxObject::*)(GxHttpClient*, GxHttpResponse*);

// One HTTP request for GxHttpClient::send. Once sent, the worker thread reads it until the response is
// delivered, so a sent request must not be changed; releasing it right after send is fine.
class GxHttpRequest : public GxObject {
public:
    enum class RequestType : int32_t { Get = 0, Post = 1, Put = 2, Delete = 3 };

    GxHttpRequest() = default;
    // Releases the callback target.
    ~GxHttpRequest() override;
    GxHttpRequest(const GxHttpRequest&) = delete;
    GxHttpRequest& operator=(const GxHttpRequest&) = delete;

    void setType(RequestType type) { m_type = type; }
    RequestType getType() const { return m_type; }

    // Handed to libcurl unchanged: the caller escapes what needs escaping.
    void setUrl(const std::string& url) { m_url = url; }
    const std::string& getUrl() const { return m_url; }

    // Sent with Post and Put.
    void setBody(const char* data, size_t length);
    const char* getBody() const { return m_body.data(); }
    size_t getBodySize() const { return m_body.size(); }

    void setTag(const std::string& tag) { m_tag = tag; }
    const std::string& getTag() const { return m_tag; }

    // Retains target (and releases the previous one); a null handler means the response is dropped.
    void setCallback(GxObject* target, HttpResponseHandler handler);
    GxObject* getCallbackTarget() const { return m_callbackTarget; }
    HttpResponseHandler getCallbackHandler() const { return m_callbackHandler; }

    void setUserData(void* userData) { m_userData = userData; }
    void* getUserData() const { return m_userData; }

    // Whole header lines ("Name: value"), sent in order.
    void setHeaders(const std::vector<std::string>& headers) { m_headers = headers; }
    const std::vector<std::string>& getHeaders() const { return m_headers; }

    // Seconds the whole transfer of this request may take, when that is shorter than the client's read
    // time-out; 0 (the default) leaves the client's.
    void setTimeout(int seconds) { m_timeout = seconds; }
    int getTimeout() const { return m_timeout; }

private:
    RequestType m_type = RequestType::Get;
    std::string m_url;
    std::vector<char> m_body;
    std::string m_tag;
    GxObject* m_callbackTarget = nullptr;
    HttpResponseHandler m_callbackHandler = nullptr;
    void* m_userData = nullptr;
    std::vector<std::string> m_headers;
    int m_timeout = 0;
};

}  // namespace gx::extension
