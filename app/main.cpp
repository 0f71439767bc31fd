// The program's entry: the main window as the game sets it up, then the loop.
#include "engine/window/window.h"

namespace {
class OMainWindow : public OWindow {
  public:
    bool OnCreate() override { return true; }
};
OMainWindow gMainWindow;
}  // namespace

int main() {
    gMainWindow.backgroundColor = 0x000000;
    gMainWindow.noCaption = true;
    gMainWindow.noThickFrame = true;
    gMainWindow.SetFrameInterval(30);
    if (!gMainWindow.Create("Glimmerhold", "OMainWindow", 800, 600)) return 0;
    gMainWindow.ShowAndUpdate();
    return gMainWindow.Run();
}
