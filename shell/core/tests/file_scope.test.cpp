/*
 * Tests the file scope on a real temporary tree. The tree holds a dropped folder with a subfolder,
 * a file outside it, two loose PDFs, and three symbolic links: one pointing inside the dropped
 * folder and two leading out of it. The cases check grants against canonical paths, loss of a
 * grant when a file becomes a link, saving and loading the grants file, rejection of damaged
 * grants files, and which open targets pass.
 */
#include "file_scope.h"

#include <gtest/gtest.h>

#include <fstream>

#include "open_target.h"

namespace fs = std::filesystem;

class FileScopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The seed and the test name give each test its own folder, and any leftover of the same name
    // is removed before the tree is rebuilt.
    root_ = fs::temp_directory_path() /
            ("tinuvo-scope-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "dropped/sub");
    fs::create_directories(root_ / "outside");
    touch("dropped/a.png");
    touch("dropped/sub/deep.png");
    touch("outside/secret.txt");
    touch("chosen.pdf");
    touch("other.pdf");
    // dirlink points at the outside folder, so "dropped/dirlink/secret.txt" looks like a
    // grandchild of dropped but canonicalises to a path outside it.
    fs::create_symlink(root_ / "outside/secret.txt", root_ / "dropped/link-out.txt");
    fs::create_symlink(root_ / "dropped/a.png", root_ / "dropped/link-in.png");
    fs::create_symlink(root_ / "outside", root_ / "dropped/dirlink");
  }
  void TearDown() override { fs::remove_all(root_); }
  void touch(const std::string& rel) { std::ofstream(root_ / rel) << "x"; }
  std::string p(const std::string& rel) const { return (root_ / rel).string(); }

  fs::path root_;
};

TEST_F(FileScopeTest, GrantedFilesAndDirectChildrenOfDroppedFolders) {
  tinuvo::FileScope scope;
  ASSERT_TRUE(scope.grant_directory(p("dropped")).ok());
  ASSERT_TRUE(scope.grant_file(p("chosen.pdf")).ok());
  // The file does not exist yet, so the grant resolves through its existing parent folder.
  ASSERT_TRUE(scope.grant_file(p("saved-later.png")).ok());  // save dialog: not yet written

  // Paths containing ".." are resolved before the check, so "dropped/sub/../../chosen.pdf" lands
  // on chosen.pdf and passes through its file grant.
  struct Case {
    std::string path;
    bool allowed;
  } cases[] = {
      {p("chosen.pdf"), true},
      {p("saved-later.png"), true},
      {p("dropped"), true},
      {p("dropped/a.png"), true},
      {p("dropped/new-file.png"), true},           // a direct child
      {p("dropped/link-in.png"), true},            // link staying inside
      {p("other.pdf"), false},                     // never granted
      {p("dropped/sub/deep.png"), false},          // subfolder of a dropped folder
      {p("dropped/sub"), true},                    // the subfolder itself is a direct child
      {p("dropped/link-out.txt"), false},          // symlink out of the granted folder
      {p("dropped/dirlink/secret.txt"), false},    // folder link out of it
      {p("dropped/../outside/secret.txt"), false}, // ".." out of it
      {p("dropped/sub/../a.png"), true},           // ".." that stays inside
      {p("dropped/sub/../../chosen.pdf"), true},
      {"dropped/a.png", false},                    // relative paths are never allowed
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(scope.allows(c.path), c.allowed) << c.path;
}

TEST_F(FileScopeTest, FileReplacedByLinkLosesItsGrant) {
  tinuvo::FileScope scope;
  ASSERT_TRUE(scope.grant_file(p("other.pdf")).ok());
  fs::remove(root_ / "other.pdf");
  // The stored grant is the canonical path. After the swap, the same path canonicalises to the
  // outside file, which no grant covers.
  fs::create_symlink(root_ / "outside/secret.txt", root_ / "other.pdf");
  EXPECT_FALSE(scope.allows(p("other.pdf")));
}

TEST_F(FileScopeTest, GrantsSurviveARestart) {
  tinuvo::FileScope scope;
  ASSERT_TRUE(scope.grant_file(p("chosen.pdf")).ok());
  ASSERT_TRUE(scope.grant_directory(p("dropped")).ok());
  // The data folder does not exist yet, and the save is still expected to succeed.
  fs::path file = root_ / "data/grants.json";
  ASSERT_TRUE(tinuvo::save_file_scope(scope, file).ok());
  tinuvo::FileScope restored = tinuvo::load_file_scope(file);
  EXPECT_TRUE(restored.allows(p("chosen.pdf")));
  EXPECT_TRUE(restored.allows(p("dropped/a.png")));
  EXPECT_FALSE(restored.allows(p("other.pdf")));
}

TEST_F(FileScopeTest, CorruptOrMissingGrantsFileGivesAnEmptyScope) {
  // Covers empty text, broken JSON, a non-object, a files field of the wrong type, a non-string
  // entry and an unknown version. Each one is written over the same file.
  for (const char* text : {"", "{not json", "[]", "{\"version\":1,\"files\":\"x\"}",
                           "{\"version\":1,\"files\":[1]}", "{\"version\":99,\"files\":[]}"}) {
    fs::path file = root_ / "grants.json";
    std::ofstream(file) << text;
    tinuvo::FileScope scope = tinuvo::load_file_scope(file);
    EXPECT_TRUE(scope.files().empty() && scope.directories().empty()) << text;
  }
  EXPECT_TRUE(tinuvo::load_file_scope(root_ / "absent.json").files().empty());
}

TEST_F(FileScopeTest, OpenTargetSafeForm) {
  tinuvo::FileScope scope;
  ASSERT_TRUE(scope.grant_file(p("chosen.pdf")).ok());
  struct Case {
    std::string target;
    bool allowed;
  } cases[] = {
      {"https://gettinuvo.com/agreement", true},
      {"http://example.org/page?q=1", true},
      {"mailto:support@gettinuvo.com", true},
      {p("chosen.pdf"), true},
      {"file://" + p("chosen.pdf"), true},
      {p("other.pdf"), false},                  // not granted
      {"file://" + p("other.pdf"), false},
      {"file://evil.host/share/x", false},
      {"/usr/bin/xterm", false},
      {"javascript:alert(1)", false},
      {"smb://server/share", false},
      {"tinuvo://invitation", false},
      {"xterm", false},
      {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tinuvo::classify_open_target(c.target, scope).ok(), c.allowed) << c.target;
}
