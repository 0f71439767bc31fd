// assetgen: draws, synthesises and writes every data file the game reads.
//   assetgen OUTDIR          write the data folder
//   assetgen --sheet FILE    write a contact sheet of every clip (PNG) for review
//   assetgen --list          print the files a full build writes, one per line
//   assetgen --icons DIR     write the desktop icons, DIR/<size>x<size>/glimmerhold.png
#include <cstdio>
#include <cstring>
#include <string>

#include "canvas.h"
#include "catalog.h"
#include "icons.h"
#include "sheet.h"
#include "writers.h"

int main(int argc, char** argv) {
    using namespace assetgen;
    struct Caches {
        ~Caches() { ReleaseDrawingCaches(); }
    } caches;
    if (argc == 3 && std::strcmp(argv[1], "--sheet") == 0) {
        std::string error;
        if (!WriteContactSheet(BuildGameData(), argv[2], error)) {
            std::fprintf(stderr, "assetgen: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--icons") == 0) {
        std::string error;
        if (!WriteIcons(argv[2], error)) {
            std::fprintf(stderr, "assetgen: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const auto& p : BuildGameData().OutputPaths()) std::printf("%s\n", p.c_str());
        return 0;
    }
    if (argc == 2 && argv[1][0] != '-') {
        FileSet files = RenderFiles(BuildGameData());
        std::string error;
        if (!WriteFiles(files, argv[1], error)) {
            std::fprintf(stderr, "assetgen: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "usage: assetgen OUTDIR | --sheet FILE.png | --list | --icons DIR\n");
    return 2;
}
