#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What a message repeats of a name it did not choose (a path, a key, an argument)
// stays on one line and is of bounded length.

// Control characters (U+0000 to U+001F and U+007F) as \t, \n, \r or \xHH; every other
// byte as it is, backslashes included, so that a Windows path reads as it is typed.
std::string EscapeControls(std::string_view text);

// How much of a key, value or argument a refusal repeats: enough to recognise it.
inline constexpr std::size_t kEchoCharacters = 64;
// The first kEchoCharacters characters of text (UTF-8; a byte that starts no valid
// character counts as one), and "…" when there were more.
std::string CutForEcho(std::string_view text);
