// The recorded structure of a document written as Markdown (CommonMark) or as one
// standalone HTML5 page, in UTF-8.
#pragma once

#include <string>

#include "structure.h"

std::string export_markdown(const StructuredDocument& document);
std::string export_html(const StructuredDocument& document);
