/*
 * Feeds chains of redirect targets to a GxHttpRedirect and compares the action it returns at each
 * hop with the expected one. One object is built from the request's address and handles the whole
 * chain, so an answer can depend on the hops before it. The cases separate two comparisons:
 * whether headers go along depends on the origin of the first request, while a downgrade is judged
 * against the hop just before.
 */
#include "extensions/network/GxHttpRedirect.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace gx::extension::test {
namespace {

using Action = GxRedirectAction;

struct RedirectCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold only
    // characters GoogleTest accepts there.
    const char* name;
    const char* requestUrl;
    // Each redirect in turn, with what the client must do with it.
    std::vector<std::pair<const char*, Action>> hops;
};

class GxHttpRedirectTest : public ::testing::TestWithParam<RedirectCase> {};

TEST_P(GxHttpRedirectTest, DecidesEachHop) {
    // Must stay outside the loop: in DowngradeAfterAnUpgrade the request itself is plain http, so
    // the last hop counts as a downgrade only if the https hop before it is remembered.
    GxHttpRedirect redirect(GetParam().requestUrl);
    for (const auto& [target, expected] : GetParam().hops) {
        // A mismatch does not end the loop, so the later hops are still checked. OtherProtocols
        // also calls next() again after a refusal.
        EXPECT_EQ(redirect.next(target), expected) << target;
    }
}

// Origins are compared by meaning, not by spelling: http without a port equals port 80, and the
// case of the host does not matter.
INSTANTIATE_TEST_SUITE_P(
    Cases, GxHttpRedirectTest,
    ::testing::Values(RedirectCase{"SameOrigin",
                                   "http://127.0.0.1:8080/a",
                                   {{"http://127.0.0.1:8080/b?x=1", Action::kFollow}}},
                      RedirectCase{"DefaultPortSpelledOut",
                                   "http://Game.Example/a",
                                   {{"http://game.example:80/b", Action::kFollow}}},
                      RedirectCase{"OtherPort",
                                   "http://127.0.0.1:8080/a",
                                   {{"http://127.0.0.1:8081/b", Action::kFollowWithoutHeaders}}},
                      RedirectCase{"OtherHost",
                                   "https://game.example/a",
                                   {{"https://cdn.example/b", Action::kFollowWithoutHeaders}}},
                      RedirectCase{"UpgradeIsAnotherOrigin",
                                   "http://game.example/a",
                                   {{"https://game.example/a", Action::kFollowWithoutHeaders}}},
                      // Headers come back only on the request's own origin, whatever lay between.
                      RedirectCase{"BackHome",
                                   "http://game.example/a",
                                   {{"http://cdn.example/b", Action::kFollowWithoutHeaders},
                                    {"http://game.example/c", Action::kFollow}}},
                      RedirectCase{"Downgrade",
                                   "https://game.example/a",
                                   {{"http://game.example/a", Action::kRefuseDowngrade}}},
                      RedirectCase{"DowngradeAfterAnUpgrade",
                                   "http://game.example/a",
                                   {{"https://cdn.example/b", Action::kFollowWithoutHeaders},
                                    {"http://cdn.example/c", Action::kRefuseDowngrade}}},
                      RedirectCase{"OtherProtocols",
                                   "http://game.example/a",
                                   {{"file:///etc/passwd", Action::kRefuseProtocol},
                                    {"ftp://game.example/a", Action::kRefuseProtocol},
                                    {"not a url", Action::kRefuseProtocol}}}),
    [](const ::testing::TestParamInfo<RedirectCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gx::extension::test
