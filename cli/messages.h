// How quno-cli writes what it says: UTF-8 text on a stream, and reasons as sentences.
#pragma once

#include <QString>
#include <cstdio>

namespace quno::cli {

void Print(std::FILE* stream, const QString& text);

// On standard error, after what standard output holds so far.
void Tell(const QString& text);

// A reason as the user reads it: one sentence, ending with a full stop.
QString Sentence(QString reason);

}  // namespace quno::cli
