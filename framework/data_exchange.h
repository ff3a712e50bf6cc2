// Moves values between a dialog's controls and its members, in either direction. Reading text
// that is not a number shows the standard complaint, puts the focus on the control and stops the
// exchange there: the members exchanged before it keep their new values, the rest their old ones.
#pragma once

#include <QString>

namespace quno::fw {

class Dialog;

// The standard complaints.
inline const char* const kNotAnInteger = "请输入一个整数。";
inline const char* const kNotANumber = "请输入一个数字。";

class DataExchange {
 public:
  DataExchange(Dialog& dialog, bool saveAndValidate);

  bool saving() const { return save_; }
  bool failed() const { return failed_; }

  void text(int id, int& value);
  void text(int id, float& value);
  void text(int id, double& value);
  void text(int id, QString& value);
  // Index of the checked button of the radio group that starts at firstId, -1 when none is checked.
  void radio(int firstId, int& index);
  void check(int id, int& value);

 private:
  bool active() const { return !failed_; }
  void fail(int id, const char* complaint);

  Dialog& dialog_;
  bool save_;
  bool failed_ = false;
};

// Parsing and formatting as the exchange does them; public for tests. Integers are decimal and
// fit in an int; floating-point numbers are decimal (sign, digits, point, exponent) and finite in
// their type, so "nan", "inf", "1e40" for a float and "0x10" are refused.
bool ParseInteger(const QString& text, int& value);
bool ParseFloat(const QString& text, float& value);
bool ParseDouble(const QString& text, double& value);
QString FormatFloat(float value);
QString FormatDouble(double value);

}  // namespace quno::fw
