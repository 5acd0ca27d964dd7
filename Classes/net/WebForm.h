#pragma once

#include <map>
#include <string>
#include <string_view>

// The form encoding of request bodies and queries (application/x-www-form-urlencoded): what the game
// sends and what its local server reads. Encoding keeps the separators "&" and "=" of a player's text
// from splitting it into other parameters.

// Letters, digits and "-._~" stay as they are, a blank becomes "+", every other byte "%XX".
std::string formEncode(std::string_view text);
// "+" becomes a blank and "%XX" its byte; a "%" without two hexadecimal digits after it stays as it is.
std::string formDecode(std::string_view text);
// The decoded pairs of "a=1&b=2": empty pieces are skipped, a piece without "=" is a key with the empty
// value, and a key given twice keeps its last value.
std::map<std::string, std::string> parseForm(std::string_view text);
