/*
 * Checks the starting values of GxHttpRequest and GxHttpResponse and how long they keep what they
 * are given, without sending anything. The lifetime tests hand over a GxProbe, drop their own
 * reference and read a counter of destroyed probes to see whether another owner remains. A
 * response holds its request and the request holds its callback target, so the last release runs
 * down that chain.
 */
#include "extensions/network/GxHttpRequest.h"

#include <gtest/gtest.h>

#include "engine/base/GxSelectors.h"
#include "extensions/network/GxHttpResponse.h"
#include "tests/support/GxProbe.h"

namespace gx::extension::test {
namespace {

using gx::test::GxProbe;

// Supplies a member function of the right signature for gxSelector. The targets in these tests are
// GxProbe objects, so the selector is stored and compared but not called.
class Handler : public GxObject {
public:
    void onResponse(GxHttpClient*, GxHttpResponse*) {}
};

TEST(GxHttpRequestTest, StartsEmpty) {
    GxHttpRequest request;
    EXPECT_EQ(request.getType(), GxHttpRequest::RequestType::Get);
    EXPECT_EQ(request.getUrl(), "");
    EXPECT_EQ(request.getBodySize(), 0u);
    EXPECT_EQ(request.getTag(), "");
    EXPECT_EQ(request.getCallbackTarget(), nullptr);
    EXPECT_EQ(request.getCallbackHandler(), nullptr);
    EXPECT_EQ(request.getUserData(), nullptr);
    EXPECT_TRUE(request.getHeaders().empty());
    EXPECT_EQ(request.getTimeout(), 0) << "the client's read time-out applies";
}

TEST(GxHttpRequestTest, BodyIsCopiedWithItsZeroBytes) {
    GxHttpRequest request;
    // The zero in the middle would cut the body to one byte if it were copied as a C string.
    const char bytes[] = {'a', '\0', 'b'};
    request.setBody(bytes, sizeof(bytes));
    ASSERT_EQ(request.getBodySize(), 3u);
    EXPECT_EQ(std::string(request.getBody(), 3), std::string(bytes, 3));
    // A null pointer empties the body whatever size comes with it: 0, not 5.
    request.setBody(nullptr, 5);
    EXPECT_EQ(request.getBodySize(), 0u);
}

TEST(GxHttpRequestTest, CallbackTargetIsRetainedUntilReplacedOrDestroyed) {
    int destroyed = 0;
    auto* first = new GxProbe(&destroyed, "first");
    auto* second = new GxProbe(&destroyed, "second");
    auto* request = new GxHttpRequest();
    const HttpResponseHandler handler = gxSelector(&Handler::onResponse);

    request->setCallback(first, handler);
    // From here the request's reference is the last one, so a count of 0 proves that it took one.
    first->release();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(request->getCallbackHandler(), handler);

    request->setCallback(second, handler);
    second->release();
    // Exactly 1: the first target went when it was replaced, and the second outlives the test's
    // release.
    EXPECT_EQ(destroyed, 1);

    request->release();
    EXPECT_EQ(destroyed, 2);
}

TEST(GxHttpResponseTest, StartsUnfinishedAndHoldsItsRequest) {
    int destroyed = 0;
    auto* target = new GxProbe(&destroyed);
    auto* request = new GxHttpRequest();
    request->setCallback(target, gxSelector(&Handler::onResponse));
    target->release();
    auto* response = new GxHttpResponse(request);
    // The response now keeps the request alive, which is why the pointer may still be used below.
    request->release();

    EXPECT_EQ(response->getRequest(), request);
    EXPECT_FALSE(response->isSucceeded());
    EXPECT_EQ(response->getHttpCode(), -1);
    // Curl reports success as 0, so -1 keeps a response that has not run from looking like a
    // success.
    EXPECT_EQ(response->getCurlCode(), -1);
    EXPECT_TRUE(response->getBody().empty());
    EXPECT_TRUE(response->getHeaderBytes().empty());
    EXPECT_EQ(response->getErrorText(), "");
    EXPECT_EQ(destroyed, 0);

    response->release();
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
}  // namespace gx::extension::test
