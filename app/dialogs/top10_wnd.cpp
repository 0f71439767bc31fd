/*
 * Shows the best ten names and scores of the table chosen by the game screen's kind and level,
 * keeping that table topped up with NOBODY records scored 0. Show adds any missing ones before
 * drawing. RefreshRows rewrites the rows and hides Submit and Clear while no shown score is above
 * 0. Clear returns through OnChildClosed after its confirmation, and Submit opens the encoded best
 * result in the shell.
 */
#include "app/dialogs/top10_wnd.h"

#include <cstdio>

#include "app/dialogs/dialog_game.h"
#include "app/dialogs/dialog_pictures.h"
#include "app/dialogs/dialog_show.h"
#include "app/dialogs/game_over_wnd.h"
#include "app/dialogs/results_payload.h"
#include "app/scores_table.h"
#include "engine/window/window.h"
#include "toolkit/palette.h"
#include "toolkit/scroll_text.h"

namespace {

bool IsFiller(const TScoreRecord& r) {
    return r.Name == "NOBODY" && r.Score == 0;
}

// The table of the game screen's kind and level.
std::string CurrentTableId(const ADialogGame& game) {
    return TScoresTable::TableIdOf(game.State().GameKind, game.State().Level);
}

}  // namespace

ATop10Wnd::ATop10Wnd(OWindow* window, int px, int py, int w, int h) : AFramedWnd(window, px, py, w, h) {}

bool ATop10Wnd::Init() {
    auto ok = ButtonFromPicture(29);
    auto clear = ButtonFromPicture(14);
    auto submit = ButtonFromPicture(18);
    okButton = ok.get();
    clearButton = Add(std::move(clear));
    submitButton = Add(std::move(submit));
    CloneFramePicture(*Frame(), kFrame);
    SetOkControl(std::move(ok));
    // Submit and Clear are placed before OK because CentredOkX reads their positions.
    if (clearButton)
        Place(clearButton, width - clearButton->width - 20, height - clearButton->height - 15, -40);
    if (submitButton) Place(submitButton, 20, height - submitButton->height - 15, -40);
    Place(okButton, CentredOkX(), height - okButton->height - 15, -40);
    AFramedWnd::Init();
    // Row i sits at y = 92 + 35·i, with the name at x 40 (182 wide) and the score at x 225; only
    // row 0, the best result, is bold.
    for (int i = 0; i < kRows; ++i) {
        TTextStyle style;
        style.SetFace("times new roman");
        style.size = 14;
        style.color = palette::kInk;
        style.background = palette::kTextBack;
        style.charset = 1;
        style.bits = i == 0 ? static_cast<uint32_t>(kTextBold) : 0u;
        for (int col = 0; col < 2; ++col) {
            auto row = col == 0 ? std::make_unique<AScrollText>(&style, 0, 0, 182, 26, "", 0, false)
                                : std::make_unique<AScrollText>(&style, 0, 0, 138, 16, "", 0, false);
            // Names are the players' own text: never markup.
            row->markup = false;
            row->shadowOffsetX = row->shadowOffsetY = 2;
            Place(row.get(), col == 0 ? 40 : 225, 92 + 35 * i, -300);
            (col == 0 ? nameRows : scoreRows)[static_cast<size_t>(i)] = Add(std::move(row));
        }
    }
    return true;
}

// Halfway between Submit's right edge and Clear's left edge. With Submit at 20 and 100 wide, Clear
// at 400 and OK 80 wide, (120 + 400 − 80) / 2 = 220, so OK spans 220 to 300 around the midpoint
// 260. Without all three buttons it gives 0.
double ATop10Wnd::CentredOkX() const {
    if (!okButton || !submitButton || !clearButton) return 0;
    return (submitButton->x + submitButton->width + clearButton->x - okButton->width) / 2.0;
}

void ATop10Wnd::AddFillers(const char* date, int count) {
    if (!gDialogGame) return;
    const std::string id = CurrentTableId(*gDialogGame);
    for (int i = 0; i < count; ++i)
        gDialogGame->AddScoreRecord(std::string(date) + "\tNOBODY\t" + id + "\t0");
}

bool ATop10Wnd::Show(OEngine** slot) {
    if (gDialogGame) {
        // Top the table up to its fillers once; adding them at every showing grew it without bound.
        const std::string id = CurrentTableId(*gDialogGame);
        int fillers = 0;
        for (const TScoreRecord& r : gDialogGame->ScoresBestFirst())
            if (r.TableId == id && IsFiller(r)) ++fillers;
        // With 4 fillers already in the table, 7 more are added to reach kFillers.
        if (fillers < kFillers) AddFillers("00-00-00", kFillers - fillers);
    }
    RefreshRows();
    const bool shown = AFramedWnd::Show(slot);
    // The game screen is told after the dialog has been shown, whatever Show returned.
    if (gDialogGame) gDialogGame->GameOverClosed();
    return shown;
}

void ATop10Wnd::OnOk() {
    Close(kResultOk);
}

void ATop10Wnd::OnCancel() {
    Close(kResultCancel);
}

void ATop10Wnd::OnButtonClick(OClipControl* control) {
    AFramedWnd::OnButtonClick(control);
    if (!control) return;
    if (control == submitButton)
        SubmitResults();
    else if (control == clearButton)
        ShowClearTop10Screen();
}

void ATop10Wnd::OnChildClosed(OEngine* child, int result) {
    // Only the clear confirmation closing with OK empties the table; any other child or result
    // leaves it alone.
    if (child && child == gClearTop10Wnd && result == kResultOk) {
        ClearTable();
        RefreshRows();
    }
}

void ATop10Wnd::RefreshRows() {
    bool positive = false;
    if (gDialogGame) {
        const std::string id = CurrentTableId(*gDialogGame);
        size_t k = 0;
        // Records come best first, so the current table's first kRows fill the rows in rank order;
        // records of other tables are skipped without using a row.
        for (const TScoreRecord& r : gDialogGame->ScoresBestFirst()) {
            if (k >= kRows) break;
            if (r.TableId != id) continue;
            char score[32];
            // The score is right-justified in eight characters; 1234 becomes four spaces, then
            // 1234.
            std::snprintf(score, sizeof score, "%8d", r.Score);
            if (AScrollText* n = nameRows[k]) {
                n->Clear();
                n->SetText(r.Name + " \n ", kAlignLeftClip, false);
                n->Render(0, false);
                InvalidateClip(n);
            }
            if (AScrollText* s = scoreRows[k]) {
                s->Clear();
                s->SetText(std::string(score) + " \n ", kAlignRight, false);
                s->Render(0, false);
                InvalidateClip(s);
            }
            if (r.Score > 0) positive = true;
            ++k;
        }
    }
    if (submitButton) SetClipVisible(submitButton, positive);
    if (clearButton) SetClipVisible(clearButton, positive);
    if (okButton) {
        // Invalidating before and after the move redraws both the old and the new place of the
        // button; with Submit and Clear hidden, it sits 30 further left.
        InvalidateClip(okButton);
        Place(okButton, CentredOkX() - (positive ? 0 : 30), height - okButton->height - 15, -40);
        InvalidateClip(okButton);
    }
}

void ATop10Wnd::ClearTable() {
    if (!gDialogGame) return;
    // The table is emptied, refilled with kFillers records and saved at once.
    gDialogGame->RemoveScoreTable(CurrentTableId(*gDialogGame));
    AddFillers("USD", kFillers);
    gDialogGame->SaveGame();
    RefreshRows();
}

void ATop10Wnd::SubmitResults() {
    if (gDialogGame) {
        const std::string id = CurrentTableId(*gDialogGame);
        // The first record of the current table in best-first order is the only one submitted.
        for (const TScoreRecord& r : gDialogGame->ScoresBestFirst()) {
            if (r.TableId != id) continue;
            // The name as the game records it: a longer one comes only from a document written by hand,
            // and would make the address handed to the shell as long as that document.
            const std::string payload =
                std::to_string(r.Score) + "\t" +
                std::to_string(GameNumberOf(gDialogGame->State().GameKind, gDialogGame->State().Level)) +
                "\t" + r.Name.substr(0, AGameOverWnd::kRecordedNameLength) + gResultsPayloadSuffix;
            std::string digits;
            EncodeResultsPayload(payload, digits);
            // Only digits follow the prefix, whatever the name holds.
            OpenInShell((gResultsUrlPrefix + digits).c_str());
            break;
        }
    }
    // The dialog closes with OK whether or not a record was found.
    Close(kResultOk);
}
