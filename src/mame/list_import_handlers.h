#pragma once

class TForm1;

#include <optional>

// The list refresh behind Readgames1Click. The wait limit is the one for the MAME in use (55 s for
// 0.87, longer for today's MAME) unless given, so that tests can use a short one.
void readGameList(TForm1& form, std::optional<int> limitSeconds = std::nullopt);
