#pragma once
// Text bound for a terminal, made harmless: a file name or a configuration
// line can hold escape sequences that would recolour, retitle or rewrite the
// user's terminal. Control characters other than line feed and tab, DEL, the
// C1 controls and bytes that are no valid UTF-8 are written as \xHH (C1
// controls as \u00HH); everything else passes unchanged.
#include <string>
#include <string_view>

std::string terminalSafeText(std::string_view text);
