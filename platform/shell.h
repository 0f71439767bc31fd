#pragma once
#include <string>

namespace platform {

// A modal OK box with the given caption; the text also goes to standard error, so a run without a display
// never blocks.
void ShowMessageBox(const std::string& text, const std::string& caption);

// Opens a web address in the browser. The address is passed as one argument to the opener, never through a
// shell. False when no opener could be started (the back end then says once on standard error why); what
// the opener does with the address is not reported.
bool OpenUrl(const std::string& url);

}  // namespace platform
