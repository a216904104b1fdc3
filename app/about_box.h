#pragma once
// The about box: the product line twice, the version under "Version", the
// maker's web address as a link that opens in the browser, and OK.
namespace nv {

// Shows the box modally.
void ShowAboutBox();

}  // namespace nv
