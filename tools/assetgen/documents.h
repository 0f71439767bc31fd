// The two enciphered documents: the board configuration (vrel.cfg) and the help text (help.dat).
#pragma once

#include <string>

#include "model.h"

namespace assetgen {

// Every key the rules read, for the 12 sections honeycomb{,ex,dx,fx}_{novice,expert,master}.
DocumentValues MakeConfiguration();

// The help text in the game's markup: paragraphs are "<br>", no line feeds.
std::string MakeHelpText();

void AddDocuments(GameData& data);

}  // namespace assetgen
