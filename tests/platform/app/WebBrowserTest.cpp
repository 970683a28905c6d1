#include <gtest/gtest.h>

#include <string>

#include "platform/app/WebBrowser.h"

namespace tv {
namespace {

// Addresses come from settings files the player may edit: the platform itself refuses anything but a
// plain web address, whoever calls it, and never hands it to the system.
TEST(WebBrowser, RefusesWhatIsNotAWebAddressWithAReason) {
    for (const std::string url : {"file:///etc/passwd", "javascript:alert(1)", "market://details?id=x",
                                  "https://exa mple.com", "https://a\nb", "https://", "", "/usr/bin/xterm"}) {
        std::string error;
        EXPECT_FALSE(IsWebAddress(url)) << url;
        EXPECT_FALSE(OpenWebAddress(url, &error)) << url;
        EXPECT_EQ(error, "only http and https addresses are opened") << url;
    }
    EXPECT_TRUE(IsWebAddress("HTTPS://EXAMPLE.COM/privacy"));
    EXPECT_TRUE(IsWebAddress("http://example.com"));
}

}  // namespace
}  // namespace tv
