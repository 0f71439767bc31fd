#pragma once
// A text box that shows a file: enciphered with a key, or plain text read word by word.
#include <optional>
#include <string>

#include "engine/cipher/des.h"
#include "toolkit/text_box.h"

class AFileView : public ATextBox {
  public:
    // A plain file larger than this is not read.
    static constexpr size_t kMaxFileBytes = size_t{64} << 20;

    // Without a key the file is read as plain text. Both loaders lay the file out justified.
    AFileView(OEngine* owner, const Params& params, const std::string& fileName, std::optional<DesKey> key);

    // "Invalid file" when the file cannot be read or deciphered.
    void LoadEnciphered(const std::string& fileName, const DesKey& key);
    // "Invalid file name" when the name is empty or the file does not open.
    void LoadPlain(const std::string& fileName);

    const std::string& FileName() const { return fileName_; }

  private:
    void Show(const std::string& content);

    std::string fileName_;
    std::optional<DesKey> key_;
};
