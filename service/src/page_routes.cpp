// The vendor's plain web pages the app links to: user agreement, privacy
// policy, the invitation share page and the customer-service QR picture.
#include "html.h"
#include "routes.h"
#include "validate.h"

namespace tinuvo {

namespace {

Status agreement(Call &call);
Status privacy(Call &call);
Status share(Call &call);
Status service_qr(Call &call);

const Route kPageRoutes[] = {
    {"GET", "/pages/agreement", Auth::None, nullptr, agreement},
    {"GET", "/pages/privacy", Auth::None, nullptr, privacy},
    {"GET", "/pages/share", Auth::None, nullptr, share},
    {"GET", "/pages/service-qr.png", Auth::None, nullptr, service_qr},
};

Status agreement(Call &call) {
  send_page(call.res,
            html_page("TINUVO用户协议",
                      "<main><h1>TINUVO用户协议</h1>"
                      "<p>本服务为 Tinuvo 的本地开发替身，仅用于在一台计算机上运行和测试应用。</p>"
                      "<p>使用本服务即表示您了解：对话、图片等数据只保存在运行本服务的计算机上。</p></main>"));
  return ok_status();
}

Status privacy(Call &call) {
  send_page(call.res, html_page("隐私保护政策",
                                "<main><h1>隐私保护政策</h1>"
                                "<p>本地替身服务只在其数据目录中保存您的手机号、邮箱、昵称、头像和对话，"
                                "不会发送到任何其他地方；登录凭证仅以摘要形式保存。</p></main>"));
  return ok_status();
}

// The page a shared invitation link opens: shows the inviter's code.
Status share(Call &call) {
  std::string invitation = call.req.get_param_value("code");
  std::string body = "<main><h1>邀请您使用 Tinuvo</h1>";
  if (is_digits(invitation, 6))
    body += "<p>下载安装后，在账号设置中填写邀请码：<strong>" + html_escape(invitation) + "</strong></p>";
  else
    body += "<p>下载安装 Tinuvo，一起使用人工智能。</p>";
  send_page(call.res, html_page("邀请您使用 Tinuvo", body + "</main>"));
  return ok_status();
}

// The customer-service contact as a QR code. Drawn as SVG: the stand-in has
// no real contact, and browsers go by the content type, not the name.
Status service_qr(Call &call) {
  auto svg = qr_svg(call.ctx.public_url + "/pages/agreement");
  if (!svg) return svg.error();
  call.res.set_header("Cache-Control", "public, max-age=3600");
  call.res.set_content(*svg, "image/svg+xml");
  return ok_status();
}

}  // namespace

void register_page_routes(Router &router) { router.add(kPageRoutes); }

}  // namespace tinuvo
