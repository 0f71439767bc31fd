#pragma once
// A text box that shows a file: enciphered with a key, or plain text read word by word.
#include <optional>
#include <string>

#include "engine/cipher/des.h"
#include "toolkit/text_box.h"

class AFileView : public ATextBox {
  public:
    // A file larger than this is not read, and shows "Invalid file": some 200 times the game's own help.
    static constexpr size_t kMaxTextBytes = size_t{1} << 20;

    // Without a key the file is read as plain text. Both loaders lay the file out justified.
    AFileView(OEngine* owner, const Params& params, const std::string& fileName, std::optional<DesKey> key);

    // "Invalid file" when the file cannot be read or deciphered, is too large or lays out past the budget of
    // the rich text.
    void LoadEnciphered(const std::string& fileName, const DesKey& key);
    // "Invalid file name" when the name is empty or the file does not open; "Invalid file" as above.
    void LoadPlain(const std::string& fileName);

    const std::string& FileName() const { return fileName_; }

  private:
    void Show(const std::string& content);

    std::string fileName_;
    std::optional<DesKey> key_;
};
