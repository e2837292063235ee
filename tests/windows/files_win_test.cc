// The Windows file services: path parts, the program's directory, devices
// by the runtime's isatty and by their DOS names, the deletion of regular
// files only, and the same-file test.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/files.h"
#include "test_support.h"

namespace {

// Gives each test its own directory, made before the body runs and removed after it, even when an
// ASSERT has left the body early. Tests name files through Path, or through LiteralPath where the
// plain name would reach a device instead.
class WindowsFilesTest : public testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTempDir(); }
  // A handle still open on a file can keep Windows from deleting it, so a test must close what it
  // opens before it ends.
  void TearDown() override {
    if (!RemoveTree(dir_)) ADD_FAILURE() << "cannot remove " << dir_;
  }

  std::string Path(const std::string& name) const { return dir_ + "\\" + name; }
  // The same file named past Windows' device-name mapping, so that a file
  // can be called "nul.txt" or "PRN".
  std::string LiteralPath(const std::string& name) const { return "\\\\?\\" + Path(name); }

  static bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  // ASSERT_NE returns from this helper alone, so the calling test goes on after a failure. With a
  // share mode of 0, nobody else can open the file until CloseHandle.
  static void MakeEmptyFile(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    CloseHandle(file);
  }

  std::string dir_;
};

TEST(WindowsPathTest, SeparatorsAndExtensions) {
  EXPECT_TRUE(IsPathSeparator('\\'));
  EXPECT_TRUE(IsPathSeparator('/'));
  EXPECT_TRUE(IsPathSeparator(':'));
  EXPECT_FALSE(IsPathSeparator('.'));
  const struct {
    const char* path;
    const char* extension;
  } cases[] = {
      {"MANUAL.PRN", ".PRN"},   {"C:\\DOC\\MANUAL.PRN", ".PRN"},
      {"C:MANUAL.prn", ".prn"}, {"DIR.PRN\\MANUAL", ""},
      {"DIR.PRN/MANUAL", ""},   {"A.PRN:MANUAL", ""},
      {"DIR\\.PRN", ".PRN"},    {"C:.PRN", ".PRN"},
      {"A.B\\C.D\\E", ""},      {"\\\\HOST\\SHARE\\M.PRN", ".PRN"},
  };
  // Only a dot after the last separator starts an extension: "A.PRN:MANUAL" gives "" because the
  // colon ends the part holding the dot, while in "DIR\.PRN" the whole name is the extension.
  // Letter case is kept.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(PathExtension(c.path), c.extension);
  }
}

TEST(WindowsPathTest, ProgramDirectoryIsTheModulesOwn) {
  const std::string dir = ProgramDirectory("ignored");
  // Calling back() on an empty string is undefined, so the test must stop here.
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '\\');
  EXPECT_EQ(dir.find('\\'), 2u) << dir;  // a drive's root comes first: "Z:\"
  // The files are compared, not their spellings, because the build path is joined with / and dir
  // with \.
  EXPECT_TRUE(
      SameExistingFile(dir + "quillo_tests.exe", QUILLO_BINARY_DIR "/tests/quillo_tests.exe"))
      << dir;
}

TEST_F(WindowsFilesTest, DevicesAreWhatTheRuntimeCallsTerminals) {
  MakeEmptyFile(Path("plain.doc"));
  const struct {
    std::string name;
    bool device;
  } cases[] = {
      {"NUL", true},       {"nul.txt", true},          {"NUL.DOC", true},
      {Path("NUL"), true}, {Path("plain.doc"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::FILE* stream = std::fopen(c.name.c_str(), "wb");
    // fclose must not get a null stream, so a failed open ends the whole test, not just this case.
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(StreamIsCharDevice(stream), c.device);
    std::fclose(stream);
  }
  // Writing to a device created nothing.
  EXPECT_FALSE(Exists(LiteralPath("NUL")));
}

TEST_F(WindowsFilesTest, SameFileUnderEverySpelling) {
  MakeEmptyFile(Path("help.asc"));
  MakeEmptyFile(Path("other.asc"));
  ASSERT_TRUE(CreateDirectoryA(Path("sub").c_str(), nullptr));
  const std::string help = Path("help.asc");
  const struct {
    std::string a, b;
    bool same;
  } cases[] = {
      {help, help, true},
      {help, Path("HELP.ASC"), true},
      {help, dir_ + "/help.asc", true},
      {help, Path("sub\\..\\help.asc"), true},
      {help, Path("other.asc"), false},
      {help, Path("missing.asc"), false},
      {Path("missing.asc"), Path("missing.asc"), false},
      {"NUL", "nul.txt", true},
      {"NUL", help, false},
      {Path("sub"), Path("SUB"), true},
  };
  // Equal spelling is not enough: missing.asc against itself is false, since there is no file to
  // be the same.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a + " and " + c.b);
    EXPECT_EQ(SameExistingFile(c.a, c.b), c.same);
  }
}

TEST_F(WindowsFilesTest, NamesOfFilesNotMadeYet) {
  MakeEmptyFile(Path("help.asc"));
  ASSERT_TRUE(CreateDirectoryA(Path("sub").c_str(), nullptr));
  const struct {
    std::string a, b;
    bool same;
  } cases[] = {
      {Path("new.h"), Path("NEW.H"), true},
      {Path("new.h"), Path("sub\\..\\new.h"), true},
      {Path("new.h"), dir_ + "/./new.h", true},
      {Path("new.h"), Path("sub\\new.h"), false},
      {Path("new.h"), Path("new.doc"), false},
      {Path("new.h"), Path("help.asc"), false},  // one exists, the other not
      {"NUL", Path("nul.h"), true},              // both the null device
  };
  // Here, unlike with SameExistingFile, two names of a file not yet made can match, so the
  // directory and the name must decide: "sub\..\new.h" matches new.h, "sub\new.h" does not.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a + " and " + c.b);
    EXPECT_EQ(SameFile(c.a, c.b), c.same);
  }
}

TEST_F(WindowsFilesTest, NewFileIsMadeBesideItsTarget) {
  std::string temporary;
  std::FILE* file = TemporaryCreateBeside(Path("out.PRT"), &temporary);
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  // Searching back from position 0 can match only at the very start, which makes this a prefix
  // test.
  EXPECT_EQ(temporary.rfind(Path(".out.PRT."), 0), 0u) << temporary;
  // For out.PRT the fixed part ".out.PRT." has 9 characters, so the whole name has 15.
  EXPECT_EQ(temporary.size(), Path(".out.PRT.").size() + 6) << temporary;  // six of its own
  EXPECT_TRUE(IsRegularFile(temporary));
  DeleteFileA(temporary.c_str());
}

TEST_F(WindowsFilesTest, RegularFilesAndExistence) {
  MakeEmptyFile(Path("help.asc"));
  ASSERT_TRUE(CreateDirectoryA(Path("sub").c_str(), nullptr));
  MakeEmptyFile(LiteralPath("prn.txt"));
  const struct {
    std::string name;
    bool regular, exists;
  } cases[] = {
      {Path("help.asc"), true, true},  {Path("sub"), false, true},
      {Path("missing"), false, false}, {"NUL", false, true},
      {Path("prn.txt"), false, true},  // the printer, whatever the directory holds
  };
  // A directory and a device both exist without being regular files, so the two answers must be
  // checked separately.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsRegularFile(c.name), c.regular);
    EXPECT_EQ(FileExists(c.name), c.exists);
  }
  // The literal name is needed again, as the plain one means the printer and would leave the file
  // in place.
  DeleteFileA(LiteralPath("prn.txt").c_str());
}

}  // namespace
