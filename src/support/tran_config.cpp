/*
 * Reads and writes one task's settings as rows of a table, with an optional ini file behind it.
 * Where confines a statement to the task's own rows, and Insert writes the same fixed columns.
 * Every statement goes through Run, which opens the connection and adds the statement to a
 * database error. Reads ask the table first, and turn to the file only when no row is found.
 */
#include "support/tran_config.h"

#include "support/text.h"

namespace reentrust {
namespace {

using db::Quote;

std::string SectionIs(std::string_view section) { return " AND UPPER(VC_GROUP_CAPTION) = " + Quote(ToUpper(section)); }

std::string KeyIs(std::string_view section, std::string_view key) {
  return SectionIs(section) + " AND UPPER(VC_VALUE_NAME) = " + Quote(ToUpper(key));
}

// Only a db::Error gains the statement; other exceptions pass unchanged. For BEGIN and COMMIT,
// `sql` serves just as the text of the error.
template <typename Step>
auto Run(db::Connection& connection, const std::string& sql, Step step) {
  try {
    connection.Open();
    return step();
  } catch (const db::Error& error) {
    throw db::Error(StrCat("[Error]", error.what(), "[SQL]", sql));
  }
}

}  // namespace

TTranConfig::TTranConfig(const std::filesystem::path& file_name, std::int32_t task_no, std::string connection_string)
    : task_no_(StrCat(task_no)), connection_(std::move(connection_string)) {
  if (task_no <= 0) throw std::invalid_argument("任务编号必须大于零");
  if (std::filesystem::exists(file_name)) file_.emplace(file_name);
}

std::string TTranConfig::ReadString(Name section, Name key, std::string_view fallback) {
  if (const auto values = Select("VC_VALUE", KeyIs(section, key)); !values.empty()) return values.front();
  std::string value = file_ ? file_->ReadString(section, key, fallback) : std::string(fallback);
  // A value equal to the fallback is not copied, so a key that is set nowhere leaves no row, and a
  // later call may give another fallback.
  if (value != fallback) Insert(section, key, value);
  return value;
}

void TTranConfig::WriteString(Name section, Name key, std::string_view value) {
  // A count of zero means that the key has no row yet, and one is inserted with the names as the
  // caller wrote them.
  if (Execute("UPDATE TSYSCONFIGURE SET VC_VALUE = " + Quote(value) + Where(KeyIs(section, key))) <= 0) {
    Insert(section, key, value);
  }
}

std::vector<std::string> TTranConfig::ReadSection(Name section) {
  const auto keys = Select("VC_VALUE_NAME", SectionIs(section));
  return keys.empty() && file_ ? file_->ReadSection(section) : keys;
}

std::vector<std::string> TTranConfig::ReadSections() {
  const auto sections = Select("VC_GROUP_CAPTION", "");
  return sections.empty() && file_ ? file_->ReadSections() : sections;
}

std::vector<std::string> TTranConfig::ReadSectionValues(Name section) {
  const auto entries = Select("VC_VALUE_NAME, VC_VALUE", SectionIs(section));
  return entries.empty() && file_ ? file_->ReadSectionValues(section) : entries;
}

void TTranConfig::EraseSection(Name section) {
  Execute("DELETE FROM TSYSCONFIGURE" + Where(" AND VC_GROUP_CAPTION = " + Quote(section)));
  // Without this, the next read would find the section in the file again.
  if (file_) file_->EraseSection(section);
}

void TTranConfig::DeleteKey(Name section, Name key) {
  Execute("DELETE FROM TSYSCONFIGURE" +
          Where(" AND VC_GROUP_CAPTION = " + Quote(section) + " AND VC_VALUE_NAME = " + Quote(key)));
  if (file_) file_->DeleteKey(section, key);
}

void TTranConfig::AllOrNothing(const std::function<void()>& writes) {
  // If `writes` throws, the transaction is destroyed without a Commit. Changes to the ini file are
  // outside it.
  db::Transaction transaction = Run(connection_, "BEGIN", [&] { return db::Transaction(connection_); });
  writes();
  Run(connection_, "COMMIT", [&] { transaction.Commit(); });
}

// Conditions must begin with " AND", as they follow the first comparison. The task number needs no
// Quote, being digits only.
std::string TTranConfig::Where(std::string_view conditions) const {
  return StrCat(" WHERE VC_CLASS_NAME = 'ZurEdov_INI'", conditions, " AND VC_TAB_CAPTION = '", task_no_,
                "' AND C_TYPE = '4'");
}

// A text for each row: its columns joined by '='.
std::vector<std::string> TTranConfig::Select(std::string_view columns, std::string_view conditions) {
  const std::string sql = StrCat("SELECT ", columns, " FROM TSYSCONFIGURE", Where(conditions));
  const db::ResultSet result = Run(connection_, sql, [&] { return connection_.Query(sql); });
  std::vector<std::string> texts(result.RowCount());
  for (std::size_t row = 0; row < result.RowCount(); ++row) {
    for (std::size_t column = 0; column < result.ColumnCount(); ++column) {
      StrAppend(texts[row], column > 0 ? "=" : "", result.At(row, column).AsString());
    }
  }
  return texts;
}

std::int64_t TTranConfig::Execute(const std::string& sql) {
  return Run(connection_, sql, [&] { return connection_.Execute(sql); });
}

void TTranConfig::Insert(Name section, Name key, std::string_view value) {
  // These fixed values must match those in Where, or the row would never be found again.
  Execute(
      StrCat("INSERT INTO TSYSCONFIGURE(L_OPERATOR_NO, C_TYPE, VC_TAB_CAPTION, VC_CLASS_NAME, VC_GROUP_CAPTION, "
             "VC_VALUE_NAME, VC_VALUE) VALUES(-99, '4', '",
             task_no_, "', 'ZurEdov_INI', ", Quote(section), ", ", Quote(key), ", ", Quote(value), ")"));
}

}  // namespace reentrust
