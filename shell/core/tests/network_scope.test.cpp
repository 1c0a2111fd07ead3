#include "network_scope.h"

#include <gtest/gtest.h>

namespace {

tinuvo::NetworkScope scope() {
  return tinuvo::NetworkScope({"gettinuvo.com", "oss-cn-hangzhou.aliyuncs.com", "http://127.0.0.1:8787"});
}

}  // namespace

TEST(NetworkScope, AllowsTheTwoHttpsPatternsAndTheServiceOrigin) {
  for (const char* url : {
           "https://api.gettinuvo.com/user/info",
           "https://static.gettinuvo.com/updater/updater.json",
           "https://a.b.gettinuvo.com/",
           "https://API.GetTinuvo.com/x",
           "https://api.gettinuvo.com:443/x",
           "https://api.gettinuvo.com",
           "https://api.gettinuvo.com?x=1",
           "https://tinuvo-upload.oss-cn-hangzhou.aliyuncs.com/a/b.png?x-oss-process=image",
           "https://tinuvo-a.oss-cn-hangzhou.aliyuncs.com/",
           "http://127.0.0.1:8787/api/chat/post",
       })
    EXPECT_TRUE(scope().allows(url)) << url;
}

TEST(NetworkScope, RefusesLookalikes) {
  for (const char* url : {
           "http://api.gettinuvo.com/x",                 // http instead of https
           "https://api.gettinuvo.com:8443/x",           // another port
           "https://gettinuvo.com/x",                    // the bare domain is no subdomain
           "https://evil-gettinuvo.com/x",               // prefix glued to the domain
           "https://api.gettinuvo.com.evil.com/x",       // suffix after the domain
           "https://gettinuvo.com-evil.com/x",
           "https://api.evilgettinuvo.com/x",
           "https://gettinuvo.com@evil.com/x",           // user info before the host
           "https://api.gettinuvo.com:pass@evil.com/x",
           "https://user@api.gettinuvo.com/x",
           "https://api.gettinuvo.com./x",               // trailing dot
           "https://api%2egettinuvo.com/x",              // percent-encoded host parts
           "https://evil.com%2f.gettinuvo.com/x",
           "https://evil.com\\.gettinuvo.com/x",         // backslash
           "https://api..gettinuvo.com/x",
           "https://.gettinuvo.com/x",
           "https://other.oss-cn-hangzhou.aliyuncs.com/x",   // bucket not starting with tinuvo-
           "https://evil-tinuvo-x.oss-cn-hangzhou.aliyuncs.com/x",
           "https://tinuvo-.oss-cn-hangzhou.aliyuncs.com/x",
           "https://a.tinuvo-x.oss-cn-hangzhou.aliyuncs.com/x",
           "https://tinuvo-x.oss-cn-hangzhou.aliyuncs.com.evil.com/x",
           "https://tinuvo-x.oss-cn-hangzhou.aliyuncs.com./x",
           "http://tinuvo-x.oss-cn-hangzhou.aliyuncs.com/x",
           "https://tinuvo-x.oss-cn-beijing.aliyuncs.com/x",
           "http://127.0.0.1:8788/api",                  // service origin, another port
           "https://127.0.0.1:8787/api",                 // service origin, another scheme
           "http://localhost:8787/api",
           "ftp://api.gettinuvo.com/x",
           "file:///etc/passwd",
           "https:api.gettinuvo.com/x",
           "",
       })
    EXPECT_FALSE(scope().allows(url)) << url;
}

TEST(NetworkScope, NoServiceOriginInReleaseBuilds) {
  tinuvo::NetworkScope release({"gettinuvo.com", "oss-cn-hangzhou.aliyuncs.com", ""});
  EXPECT_FALSE(release.allows("http://127.0.0.1:8787/api"));
  EXPECT_TRUE(release.allows("https://api.gettinuvo.com/"));
}
