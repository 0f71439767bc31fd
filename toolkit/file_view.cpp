#include "toolkit/file_view.h"

#include <algorithm>
#include <sstream>

#include "engine/cipher/enciphered_file.h"
#include "platform/file_read.h"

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
}

void AFileView::LoadEnciphered(const std::string& fileName, const DesKey& key) {
    fileName_ = fileName;
    key_ = key;
    std::string content;
    if (!LoadEncryptedFile(fileName, content, key)) content = "Invalid file";
    // Breaks in such a file come only from markup.
    std::replace(content.begin(), content.end(), '\n', ' ');
    text->Clear();
    Show(content);
}

void AFileView::LoadPlain(const std::string& fileName) {
    const std::string name = fileName.empty() ? "Invalid file name" : fileName;
    std::vector<uint8_t> bytes;
    std::string content;
    if (!platform::ReadRegularFile(name, kMaxFileBytes, bytes)) {
        fileName_ = content = "Invalid file name";
    } else {
        std::istringstream in(std::string(bytes.begin(), bytes.end()));
        std::string word;
        while (in >> word) {
            if (word == "\\n" || word == "<br>") word = " \n";
            content += word;
            content += ' ';
        }
        fileName_ = fileName;
        key_.reset();
    }
    Show(content);
}
