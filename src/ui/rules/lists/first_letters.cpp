#include "ui/rules/lists/first_letters.h"

#include <algorithm>

#include "platform/gbk.h"

namespace reentrust {
namespace {

constexpr char kAnyLetter = '_';

struct LetterRange {
  int last_code;
  char letter;
};

// By zone and position code; each range starts where the one before it ends.
constexpr LetterRange kRanges[] = {
    {1600, kAnyLetter}, {1636, 'A'}, {1832, 'B'}, {2077, 'C'}, {2273, 'D'}, {2301, 'E'}, {2432, 'F'}, {2593, 'G'},
    {2786, 'H'},        {3105, 'J'}, {3211, 'K'}, {3471, 'L'}, {3634, 'M'}, {3721, 'N'}, {3729, 'O'}, {3857, 'P'},
    {4026, 'Q'},        {4085, 'R'}, {4389, 'S'}, {4557, 'T'}, {4683, 'W'}, {4924, 'X'}, {5248, 'Y'}, {5589, 'Z'},
};

}  // namespace

char GetGbFirstLetter(std::uint8_t lead, std::uint8_t trail) {
  // A lower trail byte lies outside GB2312; its code would be that of an unrelated character in the zone before.
  if (trail <= 160) return kAnyLetter;
  const auto range = std::ranges::lower_bound(kRanges, (lead - 160) * 100 + (trail - 160), {}, &LetterRange::last_code);
  return range == std::end(kRanges) ? kAnyLetter : range->letter;
}

std::string GetFirstLetters(std::string_view text) {
  const std::string upper = platform::ToUpper(text);
  std::string letters;
  for (std::size_t i = 0; i < upper.size(); i += platform::CharSize(upper, i)) {
    letters += platform::CharSize(upper, i) == 2 ? GetGbFirstLetter(upper[i], upper[i + 1]) : upper[i];
  }
  return letters;
}

bool MatchInitials(std::string_view pattern, std::string_view candidate) {
  return std::ranges::equal(pattern, candidate.substr(0, pattern.size()),
                            [](char a, char b) { return a == b || a == kAnyLetter || b == kAnyLetter; });
}

}  // namespace reentrust
