// The state document's text for the whole-process tests. "state_doc FILE" prints it; "state_doc FILE -"
// writes the text read from standard input as FILE.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/cipher/enciphered_file.h"
#include "engine/cipher/keys.h"

int main(int argc, char** argv) {
    if (argc == 2) {
        std::string text;
        if (!LoadEncryptedFile(argv[1], text, kStateDocumentKey)) {
            std::fprintf(stderr, "%s: not a state document\n", argv[1]);
            return 1;
        }
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    if (argc == 3 && std::string_view(argv[2]) == "-") {
        const std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
        if (SaveEncryptedFile(argv[1], text, kStateDocumentKey)) return 0;
        std::fprintf(stderr, "%s: could not be written\n", argv[1]);
        return 1;
    }
    std::fprintf(stderr, "usage: state_doc FILE [-]\n");
    return 2;
}
