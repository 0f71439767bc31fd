/*
 * Keeps one board cell's screen clips in step with the cell's rules::CellState. The constructor
 * clones the state's picture into a stopped clip at the cell's place, and rebuilds a pending clone
 * when the state already holds one. Mirror runs after each state step. It clones a new pending
 * picture when the state's pending id changes, swaps it in when the current id changes and drops
 * it when the state has none. It then copies the frame and stops the clip on frame 0 when a flip
 * ends. Clones are told apart by their ids only.
 */
#include "rules/board/cell.h"

namespace {

// Any index outside the list, negative ones included, gives null, so a picture of -1 or an empty
// list yields no source.
const OClip* PictureAt(const std::vector<OClip*>& pictures, int p) {
    return p >= 0 && p < static_cast<int>(pictures.size()) ? pictures[static_cast<size_t>(p)] : nullptr;
}

// Always returns a clip: a copy of the picture, or an empty OClip when there is none, so callers
// can set position and frames without a null check.
std::unique_ptr<OClip> CloneOf(const OClip* picture) {
    if (picture) return std::make_unique<OClip>(*picture);
    return std::make_unique<OClip>();
}

}  // namespace

CCell::CCell(const rules::CellState& state, const std::vector<OClip*>& pictures, OEngine* screen, double x,
             double y, double depth)
    : screen_(screen), homeX_(x), homeY_(y), depth_(depth) {
    std::unique_ptr<OClip> clip = CloneOf(PictureAt(pictures, state.picture));
    clip->x = x;
    clip->y = y;
    clip->z = depth;
    clip->stopped = true;
    // Frame 0 is left as the clone has it; only a state caught mid-flip selects another frame.
    if (state.frame != 0) clip->SetFrame(state.frame, -1);
    // Without a screen the clone is dropped and current_ stays null; with one, current_ is
    // whatever the screen's Add hands back.
    if (screen_) current_ = screen_->Add(std::move(clip));
    currentId_ = state.currentClip;
    frame_ = state.frame;
    colour_ = state.colour;
    mark_ = state.mark;
    changing_ = state.changing;
    // A pending id of 0 means no second clone; a nonzero one is rebuilt here so a cell made
    // mid-flip can still swap later.
    if (state.pendingClip != 0) MakePending(pictures, state.pendingPicture, state.pendingClip);
}

CCell::~CCell() {
    if (current_ && screen_) screen_->RemoveClip(current_, true);
}

int CCell::ShownFrame() const {
    // With animations the frame comes from the current animation; a currentAnim out of range falls
    // back to the clip's own currentFrame.
    if (!current_) return 0;
    const OClip& c = *current_;
    if (!c.animations.empty() && c.currentAnim >= 0 && c.currentAnim < static_cast<int>(c.animations.size()))
        return c.animations[static_cast<size_t>(c.currentAnim)]->currentFrame;
    return c.currentFrame;
}

void CCell::MakePending(const std::vector<OClip*>& pictures, int picture, uint32_t id) {
    pending_ = CloneOf(PictureAt(pictures, picture));
    pendingId_ = id;
}

void CCell::SwapInNextClip() {
    if (!pending_) return;
    std::unique_ptr<OClip> next = std::move(pending_);
    pendingId_ = 0;
    double x = homeX_, y = homeY_, z = depth_;
    // Without a current clip the old and new sizes are the new clip's own, so both offsets are
    // zero and the picture lands on the home position.
    int oldW = next->width, oldH = next->height;
    if (current_) {
        x = current_->x;
        y = current_->y;
        z = current_->z;
        oldW = current_->width;
        oldH = current_->height;
        if (screen_) screen_->RemoveClip(current_, true);
        current_ = nullptr;
    }
    // Centring example: an old clip 20 wide at x = 100 and a new one 16 wide gives 100 + (20 - 16)
    // * 0.5 = 102.
    next->x = x + (oldW - next->width) * 0.5;
    next->y = y + (oldH - next->height) * 0.5;
    next->z = z;
    // A clone without pictures is refused by the screen: the cell then shows nothing until its next picture.
    if (screen_) current_ = screen_->Add(std::move(next));
}

void CCell::Mirror(const rules::CellState& s, const std::vector<OClip*>& pictures) {
    colour_ = s.colour;
    mark_ = s.mark;
    // Only a new pending id makes a new clone; the same id keeps the existing one and its frame.
    if (s.pendingClip != 0 && s.pendingClip != pendingId_)
        MakePending(pictures, s.pendingPicture, s.pendingClip);
    bool swapped = false;
    // The pending clone is reused when it is the one the state swapped in; otherwise the state's
    // current picture is cloned under the new id. The frame is set before the swap so the clip
    // reaches the screen on the state's frame.
    if (s.currentClip != currentId_) {
        // A picture changed at once was cloned and swapped in within one step of the state.
        if (!pending_ || pendingId_ != s.currentClip) MakePending(pictures, s.picture, s.currentClip);
        pending_->SetFrame(s.frame, -1);
        SwapInNextClip();
        currentId_ = s.currentClip;
        swapped = true;
    }
    // A state without a pending clone drops whatever the cell still holds, for example after an
    // immediate change.
    if (s.pendingClip == 0 && pending_) {
        pending_.reset();
        pendingId_ = 0;
    }
    // An unchanged state frame leaves the clip alone even if it shows another frame, so frames
    // moved by other code stay; a swap or new frame is applied only when it differs from what is
    // shown.
    if (current_ && (swapped || s.frame != frame_) && ShownFrame() != s.frame)
        current_->SetFrame(s.frame, -1);
    frame_ = s.frame;
    // The end of a flip is the changing flag going from true to false: the clip goes back to frame
    // 0 and stops.
    if (changing_ && !s.changing && current_) {
        if (ShownFrame() != 0) current_->SetFrame(0, -1);
        current_->stopped = true;
    }
    changing_ = s.changing;
}
