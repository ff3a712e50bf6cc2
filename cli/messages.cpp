/*
 * Writes text to a C stream as UTF-8 and closes reasons with a full stop; Tell flushes standard
 * output, then writes through Print.
 */
#include "cli/messages.h"

namespace quno::cli {

void Print(std::FILE* stream, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

void Tell(const QString& text) {
  std::fflush(stdout);
  Print(stderr, text);
}

QString Sentence(QString reason) {
  if (!reason.endsWith(QStringLiteral("。"))) reason += QStringLiteral("。");
  return reason;
}

}  // namespace quno::cli
