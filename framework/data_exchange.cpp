#include "framework/data_exchange.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/dialog.h"
#include "framework/message_box.h"

namespace quno::fw {

namespace {

bool IsBlank(const char* p) {
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
  return *p == '\0';
}

// A number in the C locale, surrounded by nothing but white space.
template <class T, class Convert>
bool ParseWith(const QString& text, T& value, Convert convert) {
  const QByteArray utf8 = text.toUtf8();
  const char* begin = utf8.constData();
  if (IsBlank(begin)) return false;
  char* end = nullptr;
  errno = 0;
  const T parsed = convert(begin, &end);
  if (end == begin || !IsBlank(end)) return false;
  value = parsed;
  return true;
}

}  // namespace

bool ParseInteger(const QString& text, int& value) {
  long parsed = 0;
  if (!ParseWith<long>(text, parsed, [](const char* s, char** e) { return std::strtol(s, e, 10); }))
    return false;
  if (errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) return false;
  value = static_cast<int>(parsed);
  return true;
}

bool ParseFloat(const QString& text, float& value) {
  return ParseWith<float>(text, value, [](const char* s, char** e) { return std::strtof(s, e); });
}

bool ParseDouble(const QString& text, double& value) {
  return ParseWith<double>(text, value, [](const char* s, char** e) { return std::strtod(s, e); });
}

QString FormatFloat(float value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*g", FLT_DIG, static_cast<double>(value));
  return QString::fromLatin1(buffer);
}

QString FormatDouble(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*g", DBL_DIG, value);
  return QString::fromLatin1(buffer);
}

DataExchange::DataExchange(Dialog& dialog, bool saveAndValidate)
    : dialog_(dialog), save_(saveAndValidate) {}

void DataExchange::fail(int id, const char* complaint) {
  failed_ = true;
  MessageBox(dialog_.GetSafeHwnd(), QString::fromUtf8(complaint), MessageIcon::Warning);
  if (auto* edit = qobject_cast<QLineEdit*>(dialog_.GetDlgItem(id))) {
    edit->setFocus();
    edit->selectAll();
  }
}

void DataExchange::text(int id, int& value) {
  if (!active()) return;
  if (!save_) {
    dialog_.SetDlgItemText(id, QString::number(value));
    return;
  }
  if (!ParseInteger(dialog_.GetDlgItemText(id), value)) fail(id, kNotAnInteger);
}

void DataExchange::text(int id, float& value) {
  if (!active()) return;
  if (!save_) {
    dialog_.SetDlgItemText(id, FormatFloat(value));
    return;
  }
  if (!ParseFloat(dialog_.GetDlgItemText(id), value)) fail(id, kNotANumber);
}

void DataExchange::text(int id, double& value) {
  if (!active()) return;
  if (!save_) {
    dialog_.SetDlgItemText(id, FormatDouble(value));
    return;
  }
  if (!ParseDouble(dialog_.GetDlgItemText(id), value)) fail(id, kNotANumber);
}

void DataExchange::text(int id, QString& value) {
  if (!active()) return;
  if (save_)
    value = dialog_.GetDlgItemText(id);
  else
    dialog_.SetDlgItemText(id, value);
}

void DataExchange::radio(int firstId, int& index) {
  if (!active()) return;
  const std::vector<int> group = dialog_.RadioGroup(firstId);
  if (save_) {
    index = -1;
    for (std::size_t i = 0; i < group.size(); ++i)
      if (dialog_.IsDlgButtonChecked(group[i])) index = static_cast<int>(i);
    return;
  }
  for (std::size_t i = 0; i < group.size(); ++i)
    dialog_.CheckDlgButton(group[i], static_cast<int>(i) == index);
}

void DataExchange::check(int id, int& value) {
  if (!active()) return;
  if (save_)
    value = dialog_.IsDlgButtonChecked(id) ? 1 : 0;
  else
    dialog_.CheckDlgButton(id, value != 0);
}

}  // namespace quno::fw
