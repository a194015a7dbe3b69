// A fresh machine and help state for each test, the help file closed after it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "console/video.h"
#include "dos/bdos.h"
#include "help/help_file.h"
#include "pc/testing.h"

class HelpStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc_test_reset();
    console_init();
    unsetenv("QXDIR");
    help_handle = 0;
    help_count = 0;
  }
  void TearDown() override {
    if (help_handle > 0) bdos_close(help_handle);
    help_handle = 0;
    help_count = 0;
    unsetenv("QXDIR");
  }
};
