#include "toolkit/file_view.h"

#include <algorithm>
#include <sstream>

#include "engine/cipher/enciphered_file.h"
#include "platform/file_read.h"

namespace {
constexpr const char* kInvalidFile = "Invalid file";
}

AFileView::AFileView(OEngine* owner, const Params& params, const std::string& fileName,
                     std::optional<DesKey> key)
    : ATextBox(owner, params, {}), fileName_(fileName), key_(key) {
    if (key)
        LoadEnciphered(fileName, *key);
    else
        LoadPlain(fileName);
}

void AFileView::Show(const std::string& content) {
    SetText(content, kAlignJustify, text->style, text->shadowOn != 0, text->shadowStyle.color);
    // A text whose layout would hold more than the budget is no help of ours: it is not shown in part.
    if (text->LayoutCut())
        SetText(kInvalidFile, kAlignJustify, text->style, text->shadowOn != 0, text->shadowStyle.color);
}

void AFileView::LoadEnciphered(const std::string& fileName, const DesKey& key) {
    fileName_ = fileName;
    key_ = key;
    std::string content;
    // The text is never longer than its file: a file past the budget is not even read.
    if (!LoadEncryptedFile(fileName, content, key, kMaxTextBytes)) content = kInvalidFile;
    // Breaks in such a file come only from markup.
    std::replace(content.begin(), content.end(), '\n', ' ');
    text->Clear();
    Show(content);
}

void AFileView::LoadPlain(const std::string& fileName) {
    const std::string name = fileName.empty() ? "Invalid file name" : fileName;
    std::string content;
    if (!platform::IsReadableRegularFile(name)) {
        fileName_ = content = "Invalid file name";
    } else {
        std::vector<uint8_t> bytes;
        if (platform::ReadRegularFile(name, kMaxTextBytes, bytes)) {
            std::istringstream in(std::string(bytes.begin(), bytes.end()));
            std::string word;
            while (in >> word) {
                if (word == "\\n" || word == "<br>") word = " \n";
                content += word;
                content += ' ';
            }
        } else {
            content = kInvalidFile;
        }
        fileName_ = fileName;
        key_.reset();
    }
    Show(content);
}
