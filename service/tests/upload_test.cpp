// Picture uploads: checked by content and size, stored in the object store
// and served back at the returned address.
#include <gtest/gtest.h>

#include "test_support.h"

namespace tinuvo::test {
namespace {

// The two parts are built with explicit lengths because the literals contain NUL bytes, where a
// plain C-string constructor would stop. The 30 bytes begin with the PNG signature and stay well
// under the 1024-byte limit.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\rIHDR-rest-of-picture", 22);

class Uploads : public ::testing::Test {
 protected:
  // The limit is lowered to 1024 bytes so the size refusal can be reached with a small body, and
  // RefusalsSayWhy expects the matching "1KB" message.
  TestService svc{[](Config &c) { c.max_image_bytes = 1024; }};
  SignedIn user = sign_in(svc, "13800138000");

  json upload(const httplib::MultipartFormDataItems &items, const std::string &token) {
    httplib::Headers headers;
    // An empty token sends no authorization headers, which lets a test check the refusal for an
    // unauthenticated caller (ret 101010).
    if (!token.empty()) headers = auth(token);
    return body_of(svc.client().Post("/base/imgupload", headers, items));
  }
  static httplib::MultipartFormDataItems picture(const std::string &data, const std::string &category = "avatar",
                                                 const std::string &name = "me.png") {
    httplib::MultipartFormDataItems items = {{"imgfile", data, name, "image/png"}};
    // An empty category leaves the field out entirely, so the server's default applies, which is
    // the images category.
    if (!category.empty()) items.push_back({"category", category, "", ""});
    return items;
  }
  // The path part of an address we handed out.
  std::string path_of(const std::string &url) { return url.substr(svc.ctx().public_url.size()); }
};

TEST_F(Uploads, PictureIsStoredAndServedBackAtTheReturnedAddress) {
  auto answer = upload(picture(kPng), user.token);
  ASSERT_EQ(answer["ret"], 0) << answer.dump();
  std::string url = answer["img_url"];
  // Calling rfind with position 0 is a starts-with check: the address must begin with the service
  // base URL followed by /objects/avatar/.
  ASSERT_EQ(url.rfind(svc.base_url() + "/objects/avatar/", 0), 0u) << url;
  EXPECT_EQ(url.substr(url.size() - 4), ".png");

  auto served = svc.client().Get(path_of(url));
  ASSERT_TRUE(served);
  EXPECT_EQ(served->status, 200);
  EXPECT_EQ(served->body, kPng);
  EXPECT_EQ(served->get_header_value("Content-Type"), "image/png");
  EXPECT_EQ(served->get_header_value("X-Content-Type-Options"), "nosniff");

  // The address is what the profile accepts as an avatar.
  auto updated = body_of(svc.client().Put("/account/update?avatar=" + url_encode(url), auth(user.token), "", "text/plain"));
  EXPECT_EQ(updated["avatar"], url);
}

TEST_F(Uploads, CategoryDefaultsToImagesAndTypeComesFromTheContent) {
  // These are JPEG bytes sent under a .png filename with an image/png part type. The .jpg
  // extension and the image/jpeg header show that the type is taken from the content, not from the
  // name or the declared type.
  const std::string jpeg = std::string("\xff\xd8\xff\xe0", 4) + "jfif-data";
  auto answer = upload(picture(jpeg, "", "photo.png"), user.token);
  ASSERT_EQ(answer["ret"], 0) << answer.dump();
  std::string url = answer["img_url"];
  EXPECT_NE(url.find("/objects/images/"), std::string::npos);
  EXPECT_EQ(url.substr(url.size() - 4), ".jpg");
  EXPECT_EQ(svc.client().Get(path_of(url))->get_header_value("Content-Type"), "image/jpeg");
}

TEST_F(Uploads, RefusalsSayWhy) {
  struct Case {
    httplib::MultipartFormDataItems items;
    int ret;
    std::string msg;
  };
  // SVG text is refused as an unsupported format (415). kPng plus 1024 bytes is 1054 bytes, over
  // the 1024 limit (413). Empty data gives 400, as does a category that climbs out of the store
  // ("../../etc"). A form with no imgfile part also gives 400.
  const Case cases[] = {
      {picture("<svg onload=alert(1)>", "avatar", "x.png"), 415, "不支持的图片格式，请上传 PNG、JPEG、GIF 或 WebP 图片"},
      {picture(kPng + std::string(1024, 'x')), 413, "图片不能超过 1KB"},
      {picture(""), 400, "图片文件为空"},
      {picture(kPng, "../../etc"), 400, "不支持的图片分类"},
      {{{"category", "avatar", "", ""}}, 400, "请选择要上传的图片"},
  };
  // The whole response is compared, so a refusal must carry exactly ret and msg and no other
  // fields.
  for (const auto &c : cases) EXPECT_EQ(upload(c.items, user.token), (json{{"ret", c.ret}, {"msg", c.msg}})) << c.msg;
  EXPECT_EQ(upload(picture(kPng), "")["ret"], 101010);
  // A JSON body that has an imgfile field is not multipart, so the server treats it as no picture
  // at all.
  auto not_multipart = post_json(svc, "/base/imgupload", {{"imgfile", "x"}}, user.token);
  EXPECT_EQ(not_multipart["msg"], "请选择要上传的图片");
}

TEST_F(Uploads, OnlyGeneratedNamesAreServed) {
  // Path traversal, a name the service did not generate, and an unknown category all give a bare
  // 404, even when the file name is well-formed.
  for (const char *path : {"/objects/avatar/../../service.db", "/objects/avatar/service.db",
                           "/objects/other/0123456789abcdef0123456789abcdef.png"})
    EXPECT_EQ(svc.client().Get(path)->status, 404) << path;
  // A well-formed generated name that was never uploaded gets past the name checks and receives
  // the store's specific not-found message.
  auto missing = svc.client().Get("/objects/avatar/0123456789abcdef0123456789abcdef.png");
  EXPECT_EQ(missing->status, 404);
  EXPECT_EQ(body_of(missing)["msg"], "图片不存在");
}

}  // namespace
}  // namespace tinuvo::test
