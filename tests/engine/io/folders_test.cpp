/*
 * Checks how names are turned into paths below the resource, documents and temporary folders, and
 * which names are refused. Names go through resolve, which gives an empty optional and logs an
 * error when a name could lead outside its base. The remaining tests set environment variables to
 * see which default documents folder is picked, and show that a folder given to the constructor
 * comes first.
 */
#include "engine/io/folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

using namespace std::string_literals;

// The name is a std::string because some cases hold a NUL, which a C string would cut off.
struct NameCase {
  std::string name;
  bool safe;
};

class SafeNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(SafeNames, OnlyNamesThatStayInsideAreResolved) {
  const NameCase& c = GetParam();
  Folders folders("/res", "/docs", "/tmp/z");
  LogCapture log;
  auto resolved = folders.resolve(c.name, BaseFolder::Documents);
  EXPECT_EQ(resolved.has_value(), c.safe) << c.name;
  // This checks both directions: a refused name must be logged, and an accepted one must not be.
  EXPECT_EQ(log.contains("[Folders] - Error: refused"), !c.safe) << log.text();
  if (resolved) {
    // Normalizing first folds "." and doubled slashes, so "/docs/./a//b.png" becomes
    // "/docs/a/b.png". rfind from position 0 then acts as a test for the prefix.
    std::string p = resolved->lexically_normal().string();
    EXPECT_EQ(p.rfind("/docs", 0), 0u) << p;
  }
}

// Only a whole ".." component is refused, so "a..b.png" and "..hidden" pass, while "a/.." fails
// even though it would end at the base itself. The s suffix keeps the characters after a NUL.
INSTANTIATE_TEST_SUITE_P(
    Table, SafeNames,
    ::testing::Values(NameCase{"save.json", true}, NameCase{"books/b1/page.xml", true},
                      NameCase{"./a//b.png", true}, NameCase{"a..b.png", true}, NameCase{"..hidden", true},
                      NameCase{"", true}, NameCase{"..", false}, NameCase{"../secret", false},
                      NameCase{"a/../../b", false}, NameCase{"a/..", false}, NameCase{"/etc/passwd", false},
                      NameCase{"/", false}, NameCase{"a\0b"s, false}, NameCase{"\0"s, false}));

TEST(Folders, EmptyNameIsTheFolderItself) {
  Folders folders("/res", "/docs", "/tmp/z");
  EXPECT_EQ(folders.resolve("", BaseFolder::Resource), std::filesystem::path("/res"));
  EXPECT_EQ(folders.resolve("x/y.png", BaseFolder::Temporary), std::filesystem::path("/tmp/z/x/y.png"));
}

TEST(Folders, RefusalMessageShowsTheNulInsteadOfCuttingTheName) {
  Folders folders("/res", "/docs", "/tmp/z");
  LogCapture log;
  folders.resolve("good.png\0../../x"s, BaseFolder::Resource);
  EXPECT_TRUE(log.contains("good.png\\0../../x")) << log.text();
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    // The old value is copied before setenv runs, since that call may invalidate the pointer from
    // getenv. had_ tells an unset variable from an empty one, so the destructor knows whether to
    // restore or unset.
    if (had_) old_ = old;
    ::setenv(name, value, 1);
  }
  ~ScopedEnv() { had_ ? ::setenv(name_, old_.c_str(), 1) : ::unsetenv(name_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
  const char* name_;
  bool had_ = false;
  std::string old_;
};

TEST(Folders, DocumentsFollowTheDataHome) {
  ScopedEnv home("HOME", "/home/kid");
  {
    // The inner block ends this override before the second one begins.
    ScopedEnv xdg("XDG_DATA_HOME", "/data/home");
    EXPECT_EQ(defaultDocumentsFolder(), std::filesystem::path("/data/home/zendra"));
  }
  // A relative value is not a data home: the home folder's default applies.
  ScopedEnv xdg("XDG_DATA_HOME", "relative");
  EXPECT_EQ(defaultDocumentsFolder(), std::filesystem::path("/home/kid/.local/share/zendra"));
}

TEST(Folders, GivenDocumentsFolderWins) {
  Folders folders("/res", "/given/docs");
  EXPECT_EQ(folders.path(BaseFolder::Documents), std::filesystem::path("/given/docs"));
  EXPECT_EQ(folders.path(BaseFolder::Temporary).filename(), "zendra");
}

}  // namespace
}  // namespace engine
