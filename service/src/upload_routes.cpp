// Picture uploads into the service's object store (a folder under the data
// directory) and serving them back over HTTP.
#include <fstream>
#include <sstream>
#include <system_error>

#include "crypto.h"
#include "routes.h"

namespace tinuvo {

namespace fs = std::filesystem;

namespace {

Result<json> upload_image(Call &call);
Status serve_object(Call &call);

const Route kUploadRoutes[] = {
    {"POST", "/base/imgupload", Auth::Required, upload_image},
    // The pattern admits only names we generate, so no request can reach a
    // file outside the object store.
    {"GET", R"(/objects/(avatar|images)/([0-9a-f]{32}\.(png|jpg|gif|webp)))", Auth::None, nullptr, serve_object},
};

struct ImageType {
  const char *ext;
  const char *mime;
};

// The type comes from the file's first bytes, never from the name or the
// declared type, which the sender controls.
std::optional<ImageType> sniff_image(const std::string &data) {
  auto starts = [&](const std::string &magic, std::size_t at = 0) { return data.compare(at, magic.size(), magic) == 0; };
  if (starts("\x89PNG\r\n\x1a\n")) return ImageType{"png", "image/png"};
  if (starts("\xff\xd8\xff")) return ImageType{"jpg", "image/jpeg"};
  if (starts("GIF87a") || starts("GIF89a")) return ImageType{"gif", "image/gif"};
  if (data.size() >= 12 && starts("RIFF") && starts("WEBP", 8)) return ImageType{"webp", "image/webp"};
  return std::nullopt;
}

const char *mime_of_ext(const std::string &ext) {
  if (ext == "png") return "image/png";
  if (ext == "jpg") return "image/jpeg";
  if (ext == "gif") return "image/gif";
  return "image/webp";
}

std::string size_text(std::size_t bytes) {
  if (bytes >= 1024 * 1024) return std::to_string(bytes / (1024 * 1024)) + "MB";
  return std::to_string(bytes / 1024) + "KB";
}

// Written to a temporary name first so a reader never sees half a picture.
Status write_object(const fs::path &target, const std::string &data) {
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  fs::path temp = target.string() + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    out.flush();
    if (!out) return fail(code::kInternal, "保存图片失败，请稍后再试");
  }
  fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp, ec);
    return fail(code::kInternal, "保存图片失败，请稍后再试");
  }
  return ok_status();
}

Result<json> upload_image(Call &call) {
  const auto &req = call.req;
  if (!req.is_multipart_form_data() || !req.has_file("imgfile")) return fail(code::kBadRequest, "请选择要上传的图片");
  std::string category = req.has_file("category") ? req.get_file_value("category").content : "images";
  if (category.empty()) category = "images";
  if (category != "avatar" && category != "images") return fail(code::kBadRequest, "不支持的图片分类");
  const std::string &data = req.get_file_value("imgfile").content;
  if (data.empty()) return fail(code::kBadRequest, "图片文件为空");
  if (data.size() > call.ctx.config.max_image_bytes)
    return fail(code::kTooLarge, "图片不能超过 " + size_text(call.ctx.config.max_image_bytes));
  auto type = sniff_image(data);
  if (!type) return fail(code::kUnsupportedType, "不支持的图片格式，请上传 PNG、JPEG、GIF 或 WebP 图片");

  std::string key = category + "/" + random_hex(16) + "." + type->ext;
  if (auto st = write_object(call.ctx.objects_dir / key, data); !st) return st.error();
  call.ctx.db.with([&](Database &db) {
    db.prepare("INSERT INTO uploads(object_key, uid, category, mime, size, created_at) VALUES (?, ?, ?, ?, ?, ?)")
        .bind_all(key, call.uid, category, type->mime, static_cast<std::int64_t>(data.size()), call.ctx.now())
        .run();
  });
  return json{{"img_url", call.ctx.public_url + "/objects/" + key}};
}

Status serve_object(Call &call) {
  std::string key = call.req.matches[1].str() + "/" + call.req.matches[2].str();
  std::ifstream in(call.ctx.objects_dir / key, std::ios::binary);
  if (!in) return Failure{code::kNotFound, "图片不存在", 404};
  std::ostringstream data;
  data << in.rdbuf();
  // Names are random and never reused, so a picture never changes.
  call.res.set_header("Cache-Control", "public, max-age=31536000, immutable");
  call.res.set_header("X-Content-Type-Options", "nosniff");
  call.res.set_content(data.str(), mime_of_ext(call.req.matches[3].str()));
  return ok_status();
}

}  // namespace

void register_upload_routes(Router &router) { router.add(kUploadRoutes); }

}  // namespace tinuvo
