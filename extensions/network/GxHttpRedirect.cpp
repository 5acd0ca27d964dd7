/*
 * Judges the redirects of one request by the scheme, host and port that libcurl's URL parser reads
 * from each target. The request's origin is read once, on construction; after that only the https
 * flag changes, so next must be given the hops in order, once each.
 */
#include "extensions/network/GxHttpRedirect.h"

#include <curl/curl.h>
#include <strings.h>

#include <memory>

namespace gx::extension {

namespace {

struct UrlCleanup {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct TextCleanup {
    void operator()(char* text) const { curl_free(text); }
};

bool readPart(CURLU* url, CURLUPart part, unsigned int flags, std::string* out) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK) {
        return false;
    }
    // The text is libcurl's allocation, so the guard frees it even if the copy below throws.
    std::unique_ptr<char, TextCleanup> owned(text);
    *out = text;
    return true;
}

}  // namespace

GxHttpRedirect::GxHttpRedirect(const std::string& requestUrl)
    : m_requestParsed(parse(requestUrl, &m_request)),
      m_secure(m_requestParsed && m_request.scheme == "https") {}

GxRedirectAction GxHttpRedirect::next(const std::string& target) {
    Origin hop;
    if (!parse(target, &hop) || (hop.scheme != "http" && hop.scheme != "https")) {
        return GxRedirectAction::kRefuseProtocol;
    }
    if (m_secure && hop.scheme == "http") {
        return GxRedirectAction::kRefuseDowngrade;
    }
    // The flag outlasts the hop: after http to https, a third hop back to http is refused.
    m_secure = m_secure || hop.scheme == "https";
    // Compared with the first URL, not the previous hop, so a redirect that returns to the
    // request's origin gets its headers again.
    return m_requestParsed && sameOrigin(hop, m_request) ? GxRedirectAction::kFollow
                                                         : GxRedirectAction::kFollowWithoutHeaders;
}

bool GxHttpRedirect::parse(const std::string& url, Origin* origin) {
    std::unique_ptr<CURLU, UrlCleanup> handle(curl_url());
    // Schemes come back in lower case; the port is filled in from the scheme when the URL has none.
    return handle && curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
           readPart(handle.get(), CURLUPART_SCHEME, 0, &origin->scheme) &&
           readPart(handle.get(), CURLUPART_HOST, 0, &origin->host) &&
           readPart(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT, &origin->port);
}

bool GxHttpRedirect::sameOrigin(const Origin& a, const Origin& b) {
    // Ports match as text: a missing https port was filled in as 443, so it equals an explicit
    // :443.
    return a.scheme == b.scheme && a.port == b.port && strcasecmp(a.host.c_str(), b.host.c_str()) == 0;
}

}  // namespace gx::extension
