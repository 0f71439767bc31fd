#pragma once
#include <string>

namespace platform {

// A modal OK box with the given caption; the text also goes to standard error, so a run without a display
// never blocks.
void ShowMessageBox(const std::string& text, const std::string& caption);

// Opens a web address in the browser. The address is passed as one argument to the opener, never through a
// shell; the result is not reported.
void OpenUrl(const std::string& url);

}  // namespace platform
