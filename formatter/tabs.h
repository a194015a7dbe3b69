// Tab expansion to 8-column stops.
#pragma once

#include <string>

// Tabs whose spaces would take the line past 253 characters stay tabs, and so do all
// tabs after them. Returns the new length.
size_t expand_tabs(std::string& line);
