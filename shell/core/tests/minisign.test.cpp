// Signatures made on the fly with the real minisign tool.
#include "minisign.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base64.h"
#include "update_install.h"

namespace fs = std::filesystem;

namespace {

std::string read_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::span<const uint8_t> bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

class MinisignTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(MINISIGN_EXECUTABLE)) GTEST_SKIP() << "minisign is not installed";
    dir_ = fs::temp_directory_path() / ("tinuvo-minisign-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    make_key("good");
    make_key("other");
    archive_ = "tinuvo update archive\x01\x02";
    std::ofstream(dir_ / "archive.bin", std::ios::binary) << archive_;
  }
  void TearDown() override { fs::remove_all(dir_); }

  void make_key(const std::string& name) {
    std::string cmd = std::string(MINISIGN_EXECUTABLE) + " -G -W -f -p " + (dir_ / (name + ".pub")).string() +
                      " -s " + (dir_ / (name + ".key")).string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  // `legacy` signs the data directly ("Ed") instead of its BLAKE2b hash ("ED").
  std::string sign(const std::string& key, bool legacy) {
    fs::path sig = dir_ / "archive.bin.minisig";
    std::string cmd = std::string(MINISIGN_EXECUTABLE) + " -S " + (legacy ? "-l " : "") + "-s " +
                      (dir_ / (key + ".key")).string() + " -m " + (dir_ / "archive.bin").string() +
                      " -x " + sig.string() + " -t 'tinuvo 0.9.0' >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    return read_text(sig);
  }
  std::string public_key_setting(const std::string& key) {
    return tinuvo::base64_encode(bytes(read_text(dir_ / (key + ".pub"))));
  }

  fs::path dir_;
  std::string archive_;
};

}  // namespace

TEST_F(MinisignTest, GoodSignaturesVerifyInEveryForm) {
  for (bool legacy : {false, true}) {
    std::string sig = sign("good", legacy);
    auto pub = public_key_setting("good");
    EXPECT_TRUE(tinuvo::verify_minisign(bytes(archive_), sig, pub).ok()) << legacy;
    // Update manifests usually carry the signature file Base64-encoded.
    EXPECT_TRUE(tinuvo::verify_minisign(bytes(archive_), tinuvo::base64_encode(bytes(sig)), pub).ok());
  }
}

TEST_F(MinisignTest, TamperedArchiveWrongKeyOrCommentFail) {
  std::string sig = sign("good", false);
  std::string tampered = archive_;
  tampered[0] ^= 1;
  EXPECT_FALSE(tinuvo::verify_minisign(bytes(tampered), sig, public_key_setting("good")).ok());
  EXPECT_FALSE(tinuvo::verify_minisign(bytes(archive_), sig, public_key_setting("other")).ok());

  std::string forged_comment = sig;
  forged_comment.replace(forged_comment.find("tinuvo 0.9.0"), 12, "tinuvo 9.9.9");
  EXPECT_FALSE(tinuvo::verify_minisign(bytes(archive_), forged_comment, public_key_setting("good")).ok());

  EXPECT_FALSE(tinuvo::verify_minisign(bytes(archive_), "garbage", public_key_setting("good")).ok());
  EXPECT_FALSE(tinuvo::verify_minisign(bytes(archive_), sig, "not a key").ok());
}

TEST_F(MinisignTest, SignatureOfAnotherKeyWithSameShapeIsRefused) {
  std::string sig = sign("other", true);
  auto result = tinuvo::verify_minisign(bytes(archive_), sig, public_key_setting("good"));
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "the update was signed with another key");
}

// Installing: a verified archive replaces the target atomically and is
// executable; a bad signature leaves the installed file byte for byte alone.
TEST_F(MinisignTest, InstallReplacesOnlyWithAValidSignature) {
  fs::path installed = dir_ / "tinuvo";
  std::ofstream(installed, std::ios::binary) << "old build";
  fs::permissions(installed, fs::perms(0755));
  std::string good = sign("good", false);

  std::string tampered = archive_ + "!";
  auto refused = tinuvo::install_update(bytes(tampered), good, public_key_setting("good"), installed);
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(read_text(installed), "old build");
  auto wrong_key = tinuvo::install_update(bytes(archive_), good, public_key_setting("other"), installed);
  EXPECT_FALSE(wrong_key.ok());
  EXPECT_EQ(read_text(installed), "old build");

  auto installed_ok = tinuvo::install_update(bytes(archive_), good, public_key_setting("good"), installed);
  ASSERT_TRUE(installed_ok.ok()) << installed_ok.error();
  EXPECT_EQ(read_text(installed), archive_);
  EXPECT_NE(fs::status(installed).permissions() & fs::perms::owner_exec, fs::perms::none);
  // No temporary file is left behind.
  int files = 0;
  for (auto& e : fs::directory_iterator(dir_)) files += e.path().filename().string().starts_with(".tinuvo");
  EXPECT_EQ(files, 0);
}
