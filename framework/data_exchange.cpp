#include "framework/data_exchange.h"

#include <locale.h>
#include <stdlib.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "framework/dialog.h"

namespace quno::fw {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool IsBlank(const char* p) {
  while (IsSpace(*p)) ++p;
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

// A decimal number and nothing else, white space around it aside: a sign, digits with at most one
// point, and an exponent. The C library would also take "nan", "inf" and hexadecimal numbers.
bool IsDecimal(const char* p) {
  const auto digits = [&p] {
    const char* start = p;
    while (*p >= '0' && *p <= '9') ++p;
    return p != start;
  };
  while (IsSpace(*p)) ++p;
  if (*p == '+' || *p == '-') ++p;
  bool mantissa = digits();
  if (*p == '.') {
    ++p;
    mantissa = digits() || mantissa;
  }
  if (!mantissa) return false;
  if (*p == 'e' || *p == 'E') {
    ++p;
    if (*p == '+' || *p == '-') ++p;
    if (!digits()) return false;
  }
  return IsBlank(p);
}

// The C locale, whatever locale the program runs in: the point is the decimal separator.
locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
  return locale;
}

// A decimal number within the range of T, converted with one rounding; numbers too small for T
// become 0 or a subnormal, as the conversion rounds them.
template <class T, class Convert>
bool ParseDecimal(const QString& text, T& value, Convert convert) {
  const QByteArray utf8 = text.toUtf8();
  if (!IsDecimal(utf8.constData())) return false;
  const T parsed = convert(utf8.constData(), nullptr, CLocale());
  if (!std::isfinite(parsed)) return false;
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
  return ParseDecimal<float>(text, value, strtof_l);
}

bool ParseDouble(const QString& text, double& value) {
  return ParseDecimal<double>(text, value, strtod_l);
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
  dialog_.RefuseText(id, QString::fromUtf8(complaint));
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
