#include "toolkit/file_view.h"

#include <algorithm>
#include <fstream>

#include "engine/cipher/enciphered_file.h"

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
    std::ifstream in(name);
    std::string content;
    if (!in) {
        fileName_ = content = "Invalid file name";
    } else {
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
