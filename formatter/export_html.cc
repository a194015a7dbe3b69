// Placeholder.
#include "export.h"

std::string export_html(const StructuredDocument& document) { return export_markdown(document); }
