/*
 * Parses the whole file into lines on every operation and, for a change, writes them all back.
 * ParseLine keeps a line's raw bytes beside the section, key and value read from it: lookups use
 * the parsed fields, while Store writes the raw bytes alone, so untouched lines survive. Nothing
 * is cached between calls, so an edit on the disk shows at the next read.
 */
#include "support/ini_file.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "platform/file.h"
#include "support/text.h"

namespace reentrust {
namespace {

struct Line {
  enum class Kind { kHeading, kEntry, kOther };

  std::string raw;  // with its line ending
  Kind kind = Kind::kOther;
  // A heading's own name, and for other lines that of the heading above; empty before the first
  // heading.
  std::string section;
  std::string key;
  std::string value;

  bool IsIn(std::string_view name) const { return EqualsIgnoreCase(section, name); }
  bool IsEntryOf(std::string_view name) const { return kind == Kind::kEntry && IsIn(name); }
  bool Holds(std::string_view name, std::string_view wanted) const {
    return IsEntryOf(name) && EqualsIgnoreCase(key, wanted);
  }
};
using Lines = std::vector<Line>;

std::string_view Unquote(std::string_view value) {
  // A lone quote is not taken for a pair of its own, and at most one layer goes.
  const bool quoted = value.size() >= 2 && value.front() == value.back() && (value[0] == '"' || value[0] == '\'');
  return quoted ? value.substr(1, value.size() - 2) : value;
}

Line ParseLine(const std::string& raw, const std::string& section) {
  std::string_view text = Trim(raw);
  if (text.starts_with("\xEF\xBB\xBF[")) text.remove_prefix(3);  // the byte-order mark that an editor may leave
  if (text.starts_with('[')) {
    return {raw, Line::Kind::kHeading, std::string(Trim(text.substr(1, Find(text, "]") - 1)))};
  }
  const std::size_t equals = text.find('=');
  if (text.starts_with(';') || equals == text.npos) return {raw, Line::Kind::kOther, section};
  // The split is at the first '=', so "a=b=c" has the value "b=c". Trimming comes before
  // unquoting, so blanks inside quotes stay.
  return {raw, Line::Kind::kEntry, section, std::string(Trim(text.substr(0, equals))),
          std::string(Unquote(Trim(text.substr(equals + 1))))};
}

Lines Load(const std::filesystem::path& path) {
  Lines lines;
  std::ifstream file(path, std::ios::binary);
  for (std::string raw; std::getline(file, raw);) {
    // getline drops the newline, and sets eof only when the last line has none, so each line gets
    // back exactly what it had.
    lines.push_back(ParseLine(file.eof() ? raw : raw + '\n', lines.empty() ? "" : lines.back().section));
  }
  return lines;
}

void Store(const std::filesystem::path& path, const Lines& lines) {
  if (std::filesystem::exists(path) && !std::ifstream(path)) {
    throw std::runtime_error("cannot read " + platform::PathToGbk(path));  // its lines would be lost
  }
  std::string contents;
  for (const Line& line : lines) {
    // A last line without an ending would run into one added behind it.
    if (!contents.empty() && !contents.ends_with('\n')) contents += '\n';
    contents += line.raw;
  }
  platform::WriteFileAtomically(path, contents);
}

template <typename Predicate>
void Erase(const std::filesystem::path& path, Predicate matches) {
  Lines lines = Load(path);
  if (std::erase_if(lines, matches) > 0) Store(path, lines);
}

}  // namespace

std::string TIniFile::ReadString(Name section, Name key, std::string_view fallback) {
  for (const Line& line : Load(path_)) {
    if (line.Holds(section, key)) return line.value;
  }
  return std::string(fallback);
}

void TIniFile::WriteString(Name section, Name key, std::string_view value) {
  Lines lines = Load(path_);
  const std::string_view ending = !lines.empty() && lines.front().raw.ends_with("\r\n") ? "\r\n" : "\n";
  const auto entry = std::ranges::find_if(lines, [&](const Line& line) { return line.Holds(section, key); });
  // The last heading or entry of the section, found by passing over trailing comments and blank
  // lines, so that a new key lands ahead of the gap before the next heading.
  const auto last = std::find_if(lines.rbegin(), lines.rend(), [&](const Line& line) {
    return line.kind != Line::Kind::kOther && line.IsIn(section);
  });
  if (entry != lines.end()) {
    entry->raw = StrCat(entry->key, '=', value, ending);
  } else if (last != lines.rend()) {
    // base() is the position just after the line found. Raw text is enough here, as Store looks at
    // nothing else.
    lines.insert(last.base(), {StrCat(key, '=', value, ending)});
  } else {
    lines.push_back({StrCat('[', section, ']', ending, key, '=', value, ending)});
  }
  Store(path_, lines);
}

std::vector<std::string> TIniFile::ReadSection(Name section) {
  std::vector<std::string> keys;
  for (const Line& line : Load(path_)) {
    if (line.IsEntryOf(section)) keys.push_back(line.key);
  }
  return keys;
}

std::vector<std::string> TIniFile::ReadSections() {
  std::vector<std::string> sections;
  for (const Line& line : Load(path_)) {
    if (line.kind == Line::Kind::kHeading) sections.push_back(line.section);
  }
  return sections;
}

std::vector<std::string> TIniFile::ReadSectionValues(Name section) {
  std::vector<std::string> entries;
  for (const Line& line : Load(path_)) {
    if (line.IsEntryOf(section)) entries.push_back(StrCat(line.key, '=', line.value));
  }
  return entries;
}

void TIniFile::EraseSection(Name section) {
  // Headings and comments carry the section's name too, so they go with its entries.
  Erase(path_, [&](const Line& line) { return line.IsIn(section); });
}

void TIniFile::DeleteKey(Name section, Name key) {
  // Takes duplicates as well; otherwise ReadString would find the next one.
  Erase(path_, [&](const Line& line) { return line.Holds(section, key); });
}

}  // namespace reentrust
