/*
 * Builds the two text documents stored in GameData: a flat configuration with one section per game
 * kind and level, and the help text in the game's markup. MakeConfiguration crosses four section
 * prefixes with every entry of kLevels, writes the layout keys every section shares, and adds
 * island, landmass and skip keys only for the kinds that read them. MakeHelpText registers the
 * cell pictures, then appends a title and paragraphs built by Heading and Para. AddDocuments
 * stores both results.
 */
#include "documents.h"

#include <cstdio>
#include <string>

#include "geometry.h"

namespace assetgen {

DocumentValues MakeConfiguration() {
    DocumentValues values;
    // The index decides the extra keys below: 0 gets none, 1 islands and landmass, 2 all three, 3
    // islands and skips without landmass.
    const char* kinds[4] = {"honeycomb", "honeycombex", "honeycombdx", "honeycombfx"};
    for (int kind = 0; kind < 4; ++kind)
        for (const LevelGeometry& g : kLevels) {
            // Gives prefixes such as "honeycombex_novice.", so each key becomes
            // "honeycombex_novice.top".
            const std::string section = std::string(kinds[kind]) + "_" + g.name + ".";
            // Captures section by reference, so every call in this iteration writes under the
            // current prefix.
            auto set = [&](const char* key, int value) { values[section + key] = value; };
            set("top", g.Top());
            set("left", g.Left());
            set("width", g.size);
            set("height", g.size);
            set("gridwidth", g.gridWidth);
            set("gridheight", g.gridHeight);
            set("cellwidth", g.cellWidth);
            set("cellheight", g.cellHeight);
            set("colors", kColours);
            // Kind 0 falls through every branch and gets only the shared keys.
            if (kind == 1) {
                set("islands", g.islandsEx);
                set("landmass", g.landmassEx);
            } else if (kind == 2) {
                set("islands", g.islandsDx);
                set("landmass", g.landmassDx);
                set("skips", g.skipsDx);
            } else if (kind == 3) {
                set("islands", g.islandsFx);
                set("skips", g.skipsFx);
            }
        }
    return values;
}

namespace {

// Centres the heading in bold at size 19, then switches back to justified text for the paragraph
// that follows.
std::string Heading(const std::string& text) {
    return "<center> <font_size_19> <b> " + text + " </b> </font_size> <br> <justify> ";
}

// Two breaks end the line and leave one empty line, since the markup has no line feeds.
std::string Para(const std::string& text) {
    return text + " <br> <br> ";
}

}  // namespace

std::string MakeHelpText() {
    std::string t;
    // Pictures: the first frame of the novice cell clips.
    for (int i = 0; i < rules::kCellPictures; ++i) {
        char tag[80];
        // For i = 0 this gives "<add_clip_cell0_clp/set01/subset1/001.clp> ": the cell index
        // counts from 0, the file number from 1 with three digits. Each <pic_center_cellN> below
        // refers to the clip registered here as cellN, so N must stay below rules::kCellPictures.
        std::snprintf(tag, sizeof tag, "<add_clip_cell%d_clp/set01/subset1/%03d.clp> ", i, i + 1);
        t += tag;
    }
    t += "<center> <font_size_24> <b> Glimmerhold </b> </font_size> <br> <i> a game of colours and "
         "territories "
         "</i> <br> <br> <justify> ";
    t += Heading("The goal");
    t += Para(
        "Two players share a board of hexagonal cells, each cell in one of six colours. You start from the "
        "leftmost cell of the middle row, your opponent from the rightmost. Your territory is the connected "
        "patch of cells of your start cell's colour. It shines brighter than the rest of the board and has a "
        "light rim. The counters at the bottom corners show how many cells each territory holds. When the "
        "board is shared out, the larger territory wins.");
    t += Para(
        "Every colour has its own sign, so you can tell them apart without relying on colour alone: "
        "<pic_center_cell0> "
        "triangle, <pic_center_cell1> ring, <pic_center_cell2> square, <pic_center_cell3> diamond, "
        "<pic_center_cell4> cross and <pic_center_cell5> star.");
    t += Heading("A move");
    t += Para(
        "On your turn pick a colour that neither territory has right now: click one of your colour buttons "
        "(the little hexagons in your corner of the screen) or simply click a cell of that colour on the "
        "board. Buttons of colours you may not pick are hidden. Your whole territory takes the new colour "
        "and "
        "so swallows every neighbouring patch of that colour. Hold the mouse over a colour button to see "
        "which cells a move would gain: they start to turn.");
    t += Para(
        "A plain cell <pic_center_cell3> becomes part of a territory <pic_center_cell10> when it is "
        "absorbed.");
    t += Heading("Captures");
    t += Para(
        "After the move, every group of cells that no longer touches your opponent's territory is captured, "
        "whatever its colours: it joins your territory at once. Cutting off a pocket of the board is the "
        "strongest move in the game, and the computer knows it too.");
    t += Heading("The end of the game");
    t += Para(
        "The game ends when the two territories together cover every cell that can be played. Your score is "
        "the size of your territory. If it is good enough, you may enter your name for the top-10 table.");
    t += Heading("Four kinds of game");
    t += Para(
        "<b> Classic </b> is the plain board. <b> Fixed islands </b> puts stone walls <pic_center_cell13> on "
        "the board from the start: nobody can take them, and they block captures. <b> Growing islands </b> "
        "starts the same way, but every few moves the stone spreads over a colour next to it and over every "
        "pocket that touches neither territory, so the board shrinks as you play. In <b> Changing islands "
        "</b> "
        "a few regions near the middle change their colour every few moves, until a territory takes them. "
        "Choose the kind with the Pick game button.");
    t += Heading("Three levels");
    // These counts must match LevelGeometry::Cells: sizes 11, 15 and 19 give 3*25+15+1 = 91,
    // 3*49+21+1 = 169 and 3*81+27+1 = 271.
    t += Para(
        "<b> Novice </b> plays on a board of 91 cells, <b> Expert </b> on 169 and <b> Master </b> on 271. "
        "The "
        "level is set in the options. The tables of results are kept apart for every kind and level.");
    t += Heading("Buttons and keys");
    t += Para(
        "<b> New game </b> deals a fresh board (it asks first when a game is under way). <b> Pick game </b> "
        "chooses the kind of game and, with its Players button, who plays each side: a human or the "
        "computer. <b> Options </b> and <b> Top 10 </b> open the dialogs explained below, and <b> Demo </b> "
        "starts the demonstration. The small "
        "buttons "
        "at the top are help, minimise, full screen and exit; drag the window by its top edge.");
    t += Para(
        "F1 opens this help. In every dialog Enter confirms and Esc cancels. Here, Page Up and Page Down "
        "turn "
        "the pages, and the arrows beside the text scroll it; the arrow keys do not.");
    t += Heading("Options");
    t += Para(
        "Set the level, the speed of the animations, the sound effects and the music and their volumes, and "
        "Autosave. With Autosave on, the game in progress is kept when you leave and comes back the next "
        "time.");
    t += Heading("Top 10 and the demonstration");
    t += Para(
        "The top-10 table lists the best results of the current kind and level. Clear empties it after a "
        "question; Submit sends the best result to the results page. Demo lets the computer play both sides; "
        "press any key or click the board to get your own game back.");
    // Closes the text with one centred italic line after the last paragraph.
    t += "<center> <i> Have a good game! </i> <br> ";
    return t;
}

// Both documents are rebuilt from scratch on each call, overwriting whatever the GameData held.
void AddDocuments(GameData& data) {
    data.configuration = MakeConfiguration();
    data.helpText = MakeHelpText();
}

}  // namespace assetgen
