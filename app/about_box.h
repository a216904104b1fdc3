#pragma once
// The about box: the product line twice and the program's version.
#include <string>
#include <vector>

namespace nv {

// "Norvane Pro 2020" (twice), "Version", and the version with three decimals.
std::vector<std::string> AboutLines();
void ShowAboutBox();

}  // namespace nv
