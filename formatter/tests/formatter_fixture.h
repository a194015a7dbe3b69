// A fresh formatter on a headless PC, with the output captured (line feeds not yet
// turned into CR LF).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/video.h"
#include "driver.h"
#include "output.h"
#include "pc/testing.h"
#include "pc/text_stream.h"

class FormatterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc_test_reset();
    console_init();
    reset_formatter();
    out_capture(&out);
  }
  void TearDown() override {
    out_capture(nullptr);
    reset_formatter();
  }

  // Formats `document` (its lines, without the final page).
  std::string run(const std::string& document) {
    out.clear();
    run_line_loop(DosTextInput::from_bytes(document));
    return out;
  }

  std::string out;
};

// The top-of-page block with the default settings.
inline std::string default_top() { return "\n\n \n\n\n"; }
