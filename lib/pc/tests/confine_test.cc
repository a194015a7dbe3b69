#include "pc/confine.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "atomic/atomic_file.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;

std::string read_fd(int fd) {
  std::string bytes;
  char buf[256];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) bytes.append(buf, static_cast<size_t>(n));
  return bytes;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A folder "root" with files, folders and symbolic links in it, a file beside it
// outside, in a scratch folder that is the working directory. Each test runs with
// openat2 and with the walk of one name at a time.
class BeneathTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    pretend_no_openat2(GetParam());
    dir.write("outside.txt", "outside");
    dir.write("root/plain.txt", "plain");
    dir.write("root/sub/deep.txt", "deep");
    fs::create_symlink("sub/deep.txt", "root/in-link.txt");
    fs::create_symlink("../plain.txt", "root/sub/up-link.txt");
    fs::create_symlink("sub", "root/dir-link");
    fs::create_symlink("../outside.txt", "root/out-link.txt");
    fs::create_symlink("..", "root/out-dir");
    fs::create_symlink(dir.path() / "root/plain.txt", "root/abs-link.txt");
    fs::create_symlink("loop", "root/loop");
    fs::create_symlink("made-inside.txt", "root/dangling-in");
    fs::create_symlink("../made-outside.txt", "root/dangling-out");
    root = open("root", O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(root, 0);
  }
  void TearDown() override {
    close(root);
    end_confined_opens();
    pretend_no_openat2(false);
  }

  ScratchDir dir{"confine"};
  int root = -1;
};

TEST_P(BeneathTest, OpensOnlyWhatStaysBeneath) {
  struct Case {
    const char* name;
    const char* bytes;  // what is read, or null when the open fails
    int error;          // errno of the failure
  } cases[] = {
      {"plain.txt", "plain", 0},
      {"sub/deep.txt", "deep", 0},
      {"sub/../plain.txt", "plain", 0},
      {"./sub//deep.txt", "deep", 0},
      {"in-link.txt", "deep", 0},
      {"sub/up-link.txt", "plain", 0},
      {"dir-link/deep.txt", "deep", 0},
      {"dir-link/up-link.txt", "plain", 0},
      {"missing.txt", nullptr, ENOENT},
      {"plain.txt/x", nullptr, ENOTDIR},
      {"loop", nullptr, ELOOP},
      {"../outside.txt", nullptr, EXDEV},
      {"sub/../../outside.txt", nullptr, EXDEV},
      {"out-link.txt", nullptr, EXDEV},
      {"out-dir/outside.txt", nullptr, EXDEV},
      {"out-dir/root/plain.txt", nullptr, EXDEV},
      {"abs-link.txt", nullptr, EXDEV},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    errno = 0;
    const int fd = open_beneath(root, c.name, O_RDONLY);
    if (c.bytes == nullptr) {
      EXPECT_LT(fd, 0);
      EXPECT_EQ(errno, c.error) << std::strerror(errno);
      if (fd >= 0) close(fd);
      continue;
    }
    ASSERT_GE(fd, 0) << std::strerror(errno);
    EXPECT_EQ(read_fd(fd), c.bytes);
    close(fd);
  }
}

TEST_P(BeneathTest, CreatesThroughALinkOnlyBeneath) {
  const int flags = O_WRONLY | O_CREAT;
  const int inside = open_beneath(root, "dangling-in", flags, 0644);
  ASSERT_GE(inside, 0) << std::strerror(errno);
  close(inside);
  EXPECT_TRUE(fs::exists("root/made-inside.txt"));

  errno = 0;
  EXPECT_LT(open_beneath(root, "dangling-out", flags, 0644), 0);
  EXPECT_EQ(errno, EXDEV);
  EXPECT_LT(open_beneath(root, "out-dir/made-outside.txt", flags, 0644), 0);
  EXPECT_EQ(errno, EXDEV);
  EXPECT_FALSE(fs::exists("made-outside.txt"));
}

// Host paths as the name resolver gives them (relative to the working directory or
// absolute), once confined to the folder.
TEST_P(BeneathTest, ConfinedOpensTakeHostPathsAndTellWhenTheyLeadOut) {
  ASSERT_TRUE(confine_opens_to((dir.path() / "root").string()));
  const struct {
    std::string path;
    bool opens;
  } cases[] = {
      {"root/plain.txt", true},     {(dir.path() / "root/sub/deep.txt").string(), true},
      {"root/in-link.txt", true},   {"outside.txt", false},
      {"root/out-link.txt", false}, {(dir.path() / "outside.txt").string(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const int fd = open_host_file(c.path, O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(fd >= 0, c.opens) << std::strerror(errno);
    EXPECT_EQ(take_open_left_folder(), !c.opens);
    EXPECT_FALSE(take_open_left_folder());  // taken
    if (fd >= 0) close(fd);
  }
}

TEST_P(BeneathTest, CreatesFollowLinksOnlyBeneath) {
  ASSERT_TRUE(confine_opens_to((dir.path() / "root").string()));
  const struct {
    const char* path;
    const char* folder;  // where the file is created, below root; null when refused
    const char* base;
  } cases[] = {
      {"root/new.toc", ".", "new.toc"},
      {"root/sub/new.toc", "sub", "new.toc"},
      {"root/in-link.txt", "sub", "deep.txt"},
      {"root/dangling-in", ".", "made-inside.txt"},
      {"root/dir-link/up-link.txt", ".", "plain.txt"},
      {"root/dangling-out", nullptr, nullptr},
      {"root/out-link.txt", nullptr, nullptr},
      {"root/abs-link.txt", nullptr, nullptr},
      {"outside.txt", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    int fd = -1;
    std::string base;
    const bool found = folder_for_create(c.path, &fd, &base);
    ASSERT_EQ(found, c.folder != nullptr) << std::strerror(errno);
    EXPECT_EQ(take_open_left_folder(), !found);
    if (!found) {
      EXPECT_EQ(errno, EXDEV);
      continue;
    }
    EXPECT_EQ(base, c.base);
    struct stat got;
    struct stat want;
    ASSERT_EQ(fstat(fd, &got), 0);
    ASSERT_EQ(stat((dir.path() / "root" / c.folder).c_str(), &want), 0);
    EXPECT_EQ(got.st_ino, want.st_ino);
    close(fd);
  }
}

// The folder found for a create is the one written to, whatever becomes of its name:
// turned into a link that leads out after it was found, it still gets the file, and
// nothing outside does.
TEST_P(BeneathTest, TheCreateLandsInTheFolderFoundEvenWhenItsNameIsSwapped) {
  ASSERT_TRUE(confine_opens_to((dir.path() / "root").string()));
  int folder = -1;
  std::string base;
  ASSERT_TRUE(folder_for_create("root/sub/deep.txt", &folder, &base));
  fs::rename("root/sub", "root/moved");
  fs::create_symlink("..", "root/sub");
  atomic_io::AtomicFile file;
  ASSERT_TRUE(file.open_in(folder, base, true)) << std::strerror(errno);
  close(folder);
  ASSERT_EQ(write(file.fd(), "new", 3), 3);
  ASSERT_TRUE(file.commit()) << std::strerror(errno);
  EXPECT_EQ(read_file("root/moved/deep.txt"), "new");
  EXPECT_FALSE(fs::exists("deep.txt"));
  EXPECT_FALSE(fs::exists("root/deep.txt"));
  EXPECT_EQ(read_file("outside.txt"), "outside");
}

// A name swapped for a link between the lookup and the create is replaced as a link:
// the file the link leads to is left alone.
TEST_P(BeneathTest, ALinkPutInPlaceOfTheFileIsReplacedNotFollowed) {
  ASSERT_TRUE(confine_opens_to((dir.path() / "root").string()));
  int folder = -1;
  std::string base;
  ASSERT_TRUE(folder_for_create("root/plain.txt", &folder, &base));
  fs::remove("root/plain.txt");
  fs::create_symlink("../outside.txt", "root/plain.txt");
  atomic_io::AtomicFile file;
  ASSERT_TRUE(file.open_in(folder, base, true)) << std::strerror(errno);
  close(folder);
  ASSERT_EQ(write(file.fd(), "new", 3), 3);
  ASSERT_TRUE(file.commit()) << std::strerror(errno);
  EXPECT_FALSE(fs::is_symlink("root/plain.txt"));
  EXPECT_EQ(read_file("root/plain.txt"), "new");
  EXPECT_EQ(read_file("outside.txt"), "outside");
}

INSTANTIATE_TEST_SUITE_P(Confine, BeneathTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& walk) {
                           return walk.param ? "ComponentWalk" : "Openat2";
                         });

}  // namespace
