#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/screen/engine.h"
#include "rules/model/cell_state.h"

// One hexagonal cell on the board screen: the clip that shows its colour, and the clip that takes over in the
// middle of a flip. The flip itself is decided by the board model's CellState; the cell clones, swaps and
// selects frames so that the screen shows what the state says.
class CCell {
  public:
    // The current clip is a stopped clone of the state's picture at (x, y, depth), added to the screen. A
    // picture without frames leaves the cell without a clip; it still has its colour.
    CCell(const rules::CellState& state, const std::vector<OClip*>& pictures, OEngine* screen, double x,
          double y, double depth);
    virtual ~CCell();
    CCell(const CCell&) = delete;
    CCell& operator=(const CCell&) = delete;

    // Brings the clips up to the state: a new pending clone when the state made one, the swap when the state
    // swapped, the frame the flip selected, and at the end of a flip frame 0 stopped.
    void Mirror(const rules::CellState& state, const std::vector<OClip*>& pictures);

    OClip* currentClip() const { return current_; }
    const OClip* pendingClip() const { return pending_.get(); }
    int colour() const { return colour_; }
    bool mark() const { return mark_; }
    bool changing() const { return changing_; }
    // The frame the current clip shows (of its current animation); 0 without a clip.
    int ShownFrame() const;

  private:
    void MakePending(const std::vector<OClip*>& pictures, int picture, uint32_t id);
    // The pending clip replaces the current one, centred on the old picture.
    void SwapInNextClip();

    OEngine* screen_;
    OClip* current_ = nullptr;  // owned through the screen's clip list
    std::unique_ptr<OClip> pending_;
    uint32_t currentId_ = 0, pendingId_ = 0;
    int frame_ = 0;
    int colour_ = 0;
    bool mark_ = false;
    bool changing_ = false;
    // Where the cell's picture sits when it has no clip to take the position from.
    double homeX_, homeY_, depth_;
};
