#include "app/dialogs/game_over_wnd.h"

#include <cstdio>

#include "app/app_globals.h"
#include "app/dialogs/dialog_pictures.h"
#include "app/dialogs/dialog_show.h"
#include "app/scores_table.h"
#include "engine/controls/clip_edit.h"
#include "platform/keys.h"
#include "toolkit/clip_num.h"
#include "toolkit/palette.h"

namespace {

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    // Main thread only, so the shared result of localtime is safe here.
    const std::tm* t = std::localtime(&now);
    return t ? *t : std::tm{};
}

bool BlankOnly(const std::string& s) {
    return s.find_first_not_of(' ') == std::string::npos;
}

}  // namespace

AGameOverWnd::AGameOverWnd(OWindow* window, int px, int py, int w, int h)
    : AFramedWnd(window, px, py, w, h), clock(LocalNow) {}

AGameOverWnd::~AGameOverWnd() {
    scoreCounter.reset();
}

bool AGameOverWnd::Init() {
    CloneFramePicture(*Frame(), kFrame);
    auto ok = ButtonFromPicture(kOkPicture);
    okButton = ok.get();
    SetOkControl(std::move(ok));
    AFramedWnd::Init();
    auto c = CaptionFromPicture(1);
    Place(c.get(), 138, 75, -10);
    caption = c.get();
    if (!Add(std::move(c))) caption = nullptr;
    return true;
}

bool AGameOverWnd::EarnsPlace(const ADialogGame& game, const std::vector<TScoreRecord>& bestFirst) {
    const TGameState& state = game.State();
    if (state.Score <= 0 || game.ComputerPlays(0) == game.ComputerPlays(1)) return false;
    // A table with free places takes any positive score; otherwise the score must reach its 11th record.
    // (Taking the lowest record of any table when this one has free places could refuse a score.)
    const std::string id = TScoresTable::TableIdOf(state.GameKind, state.Level);
    int count = 0;
    for (const TScoreRecord& r : bestFirst) {
        if (r.TableId != id) continue;
        if (++count == 11) return state.Score >= r.Score;
    }
    return true;
}

std::string AGameOverWnd::RecordLine(const std::tm& date, const std::string& fieldText, int gameKind,
                                     int level, int score) {
    std::string name = FilterNameChars(fieldText).substr(0, kRecordedNameLength);
    if (name.empty()) name = "Anonymous";
    char head[64], tail[64];
    std::snprintf(head, sizeof head, "%d-%d-%d", date.tm_mday, date.tm_mon + 1, date.tm_year);
    std::snprintf(tail, sizeof tail, "%s\t%7d", TScoresTable::TableIdOf(gameKind, level).c_str(), score);
    return std::string(head) + "\t" + name + "\t" + tail;
}

void AGameOverWnd::DropNameField() {
    if (nameField) RemoveClip(nameField, true);
    if (nameCaption) RemoveClip(nameCaption, true);
    nameField = nullptr;
    nameCaption = nullptr;
}

void AGameOverWnd::NewCounter(int score, int y) {
    scoreCounter.reset();
    scoreCounter = std::make_unique<AClipNum>(this, std::string("clp/num.clp"), score, 6, 85, y, 10, 0);
}

bool AGameOverWnd::Show(OEngine** slot) {
    gNewGameNeeded = 1;
    ADialogGame* game = gDialogGame;
    const bool asked = game && EarnsPlace(*game, game->ScoresBestFirst());
    DropNameField();
    const int score = game ? game->State().Score : 0;
    if (asked) {
        NewCounter(score, 105);
        Place(okButton, 180, 290, -4);
        auto cap = CaptionFromPicture(0);
        Place(cap.get(), CentredX(width, cap.get()), 175, -2);
        nameCaption = Add(std::move(cap));

        auto field = std::make_unique<OClipEdit>();
        if (const OClip* p = ButtonPicture(kFieldPicture)) field->CloneFrom(p);
        Place(field.get(), CentredX(width, field.get()), 205, -2);
        field->style.color = palette::kInk;
        field->style.background = palette::kTextBack;
        field->style.bits = 0;
        field->style.size = 13;
        field->style.SetFace("Times new roman");
        field->textOffsetX = 7;
        field->textOffsetY = 10;
        field->viewWidth = field->width - 15;
        field->viewHeight = field->height - 7;
        // Not InitEdit here: it would reset the offsets, view edges and limit just set.
        field->maxLength = kFieldMaxLength;
        field->SetFocus(true);
        nameField = Add(std::move(field));

        // A stored name may hold what typing cannot (a TAB would split the record line).
        std::string& playerName = game->State().PlayerName;
        playerName = FilterNameChars(playerName);
        if (BlankOnly(playerName)) playerName = "Anonymous";
        if (nameField) {
            // The default name is offered as an empty field (an empty field records it anyway), so typing
            // a name does not append to it; a real name is kept with the caret after it.
            const bool isDefault = playerName == "Anonymous";
            nameField->text = isDefault ? std::string() : playerName.substr(0, kFieldMaxLength);
            nameField->RenderText();
            nameField->SetFocus(true);
            nameField->OnKeyDown(vk::End, 0);
        }
        if (caption) {
            Place(caption, CentredX(width, caption), 65, -10);
            caption->SetFrame(1);
        }
    } else {
        if (caption) {
            Place(caption, CentredX(width, caption), 140, -10);
            caption->SetFrame(0);
        }
        NewCounter(score, 190);
        Place(okButton, 180, 290, -4);
    }
    return AFramedWnd::Show(slot);
}

void AGameOverWnd::OnOk() {
    if (!IsShown()) return;
    ADialogGame* game = gDialogGame;
    if (nameField && game) {
        TGameState& state = game->State();
        const std::string line =
            RecordLine(clock(), nameField->text, state.GameKind, state.Level, state.Score);
        // The name as recorded is the second field.
        const size_t a = line.find('\t'), b = line.find('\t', a + 1);
        state.PlayerName = line.substr(a + 1, b - a - 1);
        game->AddScoreRecord(line);
        DropNameField();
        Close(kResultOk);
        ShowTop10Screen();
        return;
    }
    DropNameField();
    Close(kResultOk);
    gNewGameNeeded = 1;
    if (game) game->GameOverClosed();
}

void AGameOverWnd::OnCancel() {
    if (!IsShown()) return;
    DropNameField();
    Close(kResultCancel);
    gNewGameNeeded = 1;
    if (gDialogGame) gDialogGame->GameOverClosed();
}
