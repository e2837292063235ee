#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run.h"
#include "app/run_state.h"
#include "app/topic_index.h"
#include "printer_fixture.h"

// A print job in the program's page frame on out.doc (bare control codes)
// and an include file ids.h, with the documenter's state as at start.
class DocumenterTest : public PrinterTest {
 protected:
  void SetUp() override {
    PrinterTest::SetUp();
    RunStateReset();
    OpenProgramFrame();
    CreateInclude();
  }
  void TearDown() override {
    RunStateReset();
    PrinterTest::TearDown();
  }

  // A fresh include file ids.h.
  void CreateInclude() {
    runContext.includeFile.Close();  // Windows cannot remove a file still open
    runContext.includeName = Path("ids.h");
    ASSERT_TRUE(runContext.includeFile.Create(runContext.includeName));
  }

  static std::vector<const TopicEntry*> Entries() {
    std::vector<const TopicEntry*> entries;
    for (uint32_t topic = 1; topic <= TopicIndexCount(); ++topic) {
      entries.push_back(TopicIndexEntry(topic));
    }
    return entries;
  }
};
