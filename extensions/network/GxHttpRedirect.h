#pragma once

#include <string>

namespace gx::extension {

// What the client does with one redirect of a request.
enum class GxRedirectAction {
    // Within the request's own origin (scheme, host and port): the request's header lines go along.
    kFollow,
    // To another origin: followed without the request's header lines, which may carry a token meant
    // only for the first server.
    kFollowWithoutHeaders,
    // From https to http: the reply, and whatever the request sent, would travel in the clear.
    kRefuseDowngrade,
    // Anything but http and https, or a URL that cannot be read.
    kRefuseProtocol,
};

// The redirect rules of one request, hop after hop.
class GxHttpRedirect {
public:
    explicit GxHttpRedirect(const std::string& requestUrl);

    // The action for a redirect to target; a followed hop becomes the one the next redirect leaves.
    GxRedirectAction next(const std::string& target);

private:
    struct Origin {
        std::string scheme;
        std::string host;
        std::string port;
    };
    // False when url has no scheme, host or port libcurl can read.
    static bool parse(const std::string& url, Origin* origin);
    static bool sameOrigin(const Origin& a, const Origin& b);

    Origin m_request;
    bool m_requestParsed;
    // Once a hop was on https, no later hop may leave it.
    bool m_secure;
};

}  // namespace gx::extension
