#pragma once
#include <optional>
#include <string>

// The code points of well-formed UTF-8 text; none when the text is not.
std::optional<std::u32string> decodeUtf8(const std::string& text);

// True when the text is well-formed UTF-8: no stray or missing continuation
// bytes, no overlong forms, no surrogates, nothing beyond U+10FFFF.
bool isValidUtf8(const std::string& text);
