// --safer: the checks on every name a document gives, and the message for a refused one.
#include "safer.h"

#include <string>

#include "messages.h"
#include "pc/confine.h"

namespace {

bool confined = false;
std::string folder;  // the document's real folder; empty when it could not be found

bool is_separator(char c) { return c == '\\' || c == '/'; }

// Whether a component of the name is "..".
bool goes_up(std::string_view name) {
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = start;
    while (end < name.size() && !is_separator(name[end])) ++end;
    if (name.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

constexpr const char* leads_out = "a symbolic link leads out of the document's folder";

void show_refusal(std::string_view written, const char* why) {
  std::string text = "Refused by --safer: ";
  text.append(written);
  text.append(": ");
  text.append(why);
  show_error(text, true);
}

// Why the name, as written, may not be used wherever it is opened from; nullptr when it
// may.
const char* written_refusal(std::string_view written) {
  if (!written.empty() && is_separator(written[0])) return "absolute name";
  if (written.size() >= 2 && written[1] == ':') return "names a drive";
  if (goes_up(written)) return "leads out with ..";
  return nullptr;
}

// Why the name may not be used; nullptr when it may.
const char* refusal(std::string_view written, const char* opened_as, NameUse use) {
  if (const char* why = written_refusal(written)) return why;
  if (folder.empty()) return "the document's folder is unknown";
  switch (placement_of(opened_as, use, folder)) {
    case Placement::inside:
      return nullptr;
    case Placement::link_out:
      return leads_out;
    case Placement::outside:
      break;
  }
  return "outside the document's folder";
}

}  // namespace

void confine_names(const char* document_name) {
  confined = true;
  folder.clear();
  real_folder_of(document_name, &folder);
  // No folder opens nothing: every open is then refused, as every name is.
  if (!confine_opens_to(folder)) folder.clear();
}

void reset_confinement() {
  confined = false;
  folder.clear();
  end_confined_opens();
}

bool name_allowed(std::string_view written, const char* opened_as, NameUse use) {
  if (!confined) return true;
  const char* why = refusal(written, opened_as, use);
  if (why == nullptr) return true;
  show_refusal(written, why);
  return false;
}

bool written_name_allowed(std::string_view written) {
  if (!confined) return true;
  const char* why = written_refusal(written);
  if (why == nullptr) return true;
  show_refusal(written, why);
  return false;
}

bool refused_when_opened(std::string_view written) {
  if (!confined || !take_open_left_folder()) return false;
  show_refusal(written, leads_out);
  return true;
}
