#include "ui/rules/edit_filter.h"

#include <algorithm>

#include "support/text.h"

namespace reentrust {
namespace {

constexpr std::string_view kSigns = "+-";
constexpr std::string_view kNumberCharacters = "0123456789+-.";

// Backspace, Enter, Escape, and Ctrl with C, V and X.
constexpr std::string_view kCommands = "\b\r\x1B\x03\x16\x18";

// The lead byte of the full-width punctuation that an input method sends for a full stop.
constexpr char kFullWidthLead = '\xA1';

bool Holds(std::string_view text, char character) { return text.find(character) != text.npos; }
bool HoldsSign(std::string_view text) { return text.find_first_of(kSigns) != text.npos; }

// Whether the text is a number of the kind, or a sign or a point that digits will make one.
bool IsNumberSoFar(const EditFormat& format, std::string_view text) {
  const std::string bare = RemoveComma(text);
  if (format.kind != heInteger && FractionLength(text) > format.Decimals()) return false;
  return format.Read(bare) || (bare.find_first_not_of("+-.") == bare.npos && format.Read(bare + '0'));
}

bool AcceptsCharacter(const EditFormat& format, const EditText& text, char character) {
  const std::string whole = text.With(text.selected);
  const bool sign_stays = HoldsSign(whole) && !HoldsSign(text.selected);
  if (character == '.' && Holds(whole, '.')) return false;
  if (Holds(kSigns, character) ? sign_stays || !text.before.empty() : sign_stays && text.before.empty()) return false;
  if (character == ',') return format.comma_used;
  if (Holds(kCommands, character)) return true;
  return Holds(kNumberCharacters, character) && IsNumberSoFar(format, text.With({&character, 1}));
}

}  // namespace

std::string EditText::With(std::string_view inserted) const { return StrCat(before, inserted, after); }

std::string FilterCharacter(const EditFormat& format, const EditText& text, std::string_view character) {
  if (character.starts_with(kFullWidthLead)) character = ".";
  return character.size() == 1 && AcceptsCharacter(format, text, character[0]) ? std::string(character) : std::string();
}

bool AcceptsPaste(const EditFormat& format, const EditText& text, std::string_view pasted) {
  const auto belongs = [&](char byte) { return Holds(kNumberCharacters, byte) || (byte == ',' && format.comma_used); };
  const std::string result = text.With(pasted);
  return std::ranges::all_of(pasted, belongs) && result.find_first_of(kSigns, 1) == result.npos &&
         IsNumberSoFar(format, result);
}

}  // namespace reentrust
