// The window tests' screen. Offscreen, the toolkit's own screen is a square
// of 800 pixels; these tests stand the windows on one 1280 x 800 screen (a
// small laptop's) instead, so that what opens where and what fits is
// checked on a screen a user has. Set before main(), ahead of the
// application object.
#include <cstdlib>
#include <string>

namespace {

const bool kScreenChosen = [] {
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    if (qpa && std::string(qpa) == "offscreen")
        setenv("QT_QPA_PLATFORM", "offscreen:configfile=" NV_TEST_DIR "/offscreen_screen.json", 1);
    return true;
}();

}  // namespace
