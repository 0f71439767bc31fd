#pragma once
// Shown when a game ends: the score, and the player's name when the score earns a place in the current table
// against one computer player. OK records the result and opens the top-10 table; Esc records nothing.
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs/dialog_game.h"
#include "app/player_name.h"
#include "toolkit/framed_wnd.h"

class AClipNum;
class OClipEdit;

class AGameOverWnd : public AFramedWnd {
  public:
    static constexpr int kFrame = 6;
    static constexpr int kOkPicture = 12;
    static constexpr int kFieldPicture = 30;
    static constexpr size_t kRecordedNameLength = 25;
    static constexpr int kFieldMaxLength = kNameFieldLength;
    // The local date of a record; tests put a fixed one in.
    using Clock = std::function<std::tm()>;

    AGameOverWnd(OWindow* window, int x, int y, int width, int height);
    ~AGameOverWnd() override;

    bool Init() override;
    bool Show(OEngine** slot) override;
    void OnOk() override;
    void OnCancel() override;

    // Whether the game screen's result earns a place in its current table.
    static bool EarnsPlace(const ADialogGame& game, const std::vector<TScoreRecord>& bestFirst);
    // "day-month-years since 1900 TAB name TAB table id TAB %7d score".
    static std::string RecordLine(const std::tm& date, const std::string& fieldText, int gameKind, int level,
                                  int score);

    Clock clock;
    OClip* caption = nullptr;
    OClipButton* okButton = nullptr;
    std::unique_ptr<AClipNum> scoreCounter;
    OClipEdit* nameField = nullptr;
    OClip* nameCaption = nullptr;

  private:
    void DropNameField();
    void NewCounter(int score, int y);
};
