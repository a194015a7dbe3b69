// Placeholder: the recorded structure as a plain listing.
#include "export.h"

std::string export_markdown(const StructuredDocument& document) {
  std::string out;
  for (const StructureElement& e : document.elements) {
    out += std::to_string(static_cast<int>(e.kind)) + " ";
    out += e.number;
    out += "|";
    out += e.text.text;
    out += "|";
    for (const auto& r : e.text.runs) {
      out += std::to_string(r.end) + ":" + std::to_string(r.style.marks) + "/" +
             std::to_string(r.style.fonts) + " ";
    }
    out += "\n";
  }
  return out;
}
