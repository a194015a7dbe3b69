// Builds without a terminal back end run headless.
#include "terminal.h"

std::unique_ptr<Terminal> Terminal::open() { return nullptr; }
