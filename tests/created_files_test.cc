#include "platform/created_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/files.h"
#include "test_support.h"

namespace {

// A file forgotten by name stays when the run's files are removed; the
// others go, an open one closed first.
TEST(CreatedFiles, ForgottenFileStaysAndTheOthersGo) {
  const std::string dir = MakeTempDir();
  const std::string kept = dir + "/kept", removed = dir + "/removed", open = dir + "/open";
  WriteFileBytes(kept, "k");
  WriteFileBytes(removed, "r");
  std::FILE* stream = std::fopen(open.c_str(), "wb");
  ASSERT_NE(stream, nullptr);
  CreatedFileRecord(removed.c_str(), nullptr);
  CreatedFileRecord(kept.c_str(), nullptr);
  CreatedFileRecord(open.c_str(), &stream);
  CreatedFileForget(kept.c_str());
  CreatedFileForget((dir + "/never recorded").c_str());  // nothing happens
  CreatedFilesRemove();
  EXPECT_TRUE(FileExists(kept));
  EXPECT_FALSE(FileExists(removed));
  EXPECT_FALSE(FileExists(open));
  EXPECT_EQ(stream, nullptr);  // closed by the removal
  CreatedFilesRemove();        // an empty record: nothing happens
  EXPECT_TRUE(FileExists(kept));
  EXPECT_TRUE(RemoveTree(dir));
}

}  // namespace
