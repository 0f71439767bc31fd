#pragma once
#include <vector>

#include "rules/board/honey_comb.h"

// Kind 1: island walls grown once at the deal.
class CHoneyCombEx : public CHoneyComb {
  public:
    CHoneyCombEx(OEngine* screen, std::vector<OClip*> cellPictures, std::vector<OClip*> miscPictures,
                 std::vector<OClip*> buttonPictures, OConfig* config, const std::string& section, int players,
                 int markers, bool player0Computer, bool player1Computer, RandomSource* random = nullptr);
};

// Kind 2: island walls that grow every few moves.
class CHoneyCombDx : public CHoneyComb {
  public:
    CHoneyCombDx(OEngine* screen, std::vector<OClip*> cellPictures, std::vector<OClip*> miscPictures,
                 std::vector<OClip*> buttonPictures, OConfig* config, const std::string& section, int players,
                 int markers, bool player0Computer, bool player1Computer, RandomSource* random = nullptr);
    // The island seeds (cell indices), empty without a board.
    std::vector<int> Seeds() const;
};

// Kind 3: island regions that change colour every few moves.
class CHoneyCombFx : public CHoneyComb {
  public:
    CHoneyCombFx(OEngine* screen, std::vector<OClip*> cellPictures, std::vector<OClip*> miscPictures,
                 std::vector<OClip*> buttonPictures, OConfig* config, const std::string& section, int players,
                 int markers, bool player0Computer, bool player1Computer, RandomSource* random = nullptr);
    std::vector<int> Seeds() const;
};

// The rules object of a game kind (0 plain, 1 fixed, 2 growing, 3 changing islands; others read as 3).
std::unique_ptr<CHoneyComb> MakeHoneyComb(int kind, OEngine* screen, std::vector<OClip*> cellPictures,
                                          std::vector<OClip*> miscPictures,
                                          std::vector<OClip*> buttonPictures, OConfig* config,
                                          const std::string& section, bool player0Computer,
                                          bool player1Computer, RandomSource* random = nullptr);
